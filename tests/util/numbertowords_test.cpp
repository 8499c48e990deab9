/*
 * Checks the spelling of amounts in Indonesian and English words against parameterized tables of
 * amount and expected text. The tables also cover negatives, fractions, rounding, and the starred
 * overflow text for amounts of 1e15 or more in size. Further tests cover not-a-number and
 * infinity, the dispatch by TBahasa, and TMyKonversi, whose text is recomputed whenever its value,
 * unit or language is set, while an assignment of the text itself is ignored.
 */
#include "util/numbertowords.h"
#include "util/tmykonversi.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// One table row: the amount to spell and the exact text expected for it.
struct WordsCase {
    double amount;
    const char *expected;
};

// Lets gtest print a failing parameter as its amount instead of as raw bytes.
std::ostream &operator<<(std::ostream &os, const WordsCase &c) {
    return os << c.amount;
}

class Indonesian : public ::testing::TestWithParam<WordsCase> {};

// Each row of the Amounts table below runs as its own test.
TEST_P(Indonesian, SpellsWithRupiah) {
    EXPECT_EQ(numberToWordsIndonesian(GetParam().amount, "Rupiah").toStdString(), GetParam().expected);
}

// Indonesian reads two decimals digit by digit: 1234.5 gives "Koma Lima Nol". 5.005 rounds half
// away from zero to 5.01. 999999999999999 is spelled out in full, while 1e15 and beyond, positive
// or negative, give the starred text.
INSTANTIATE_TEST_SUITE_P(
    Amounts, Indonesian,
    ::testing::Values(WordsCase{1234.5, "Seribu Dua Ratus Tiga Puluh Empat Koma Lima Nol Rupiah"},
                      WordsCase{1000000, "Satu Juta Rupiah"}, WordsCase{1000, "Seribu Rupiah"},
                      WordsCase{11, "Sebelas Rupiah"}, WordsCase{0, "Nol Rupiah"},
                      WordsCase{0.999, "Nol Rupiah"}, // rounds to 1.00, but the amount is below 1
                      WordsCase{-0.05, "Negatif Nol Koma Nol Lima Rupiah"}, WordsCase{10, "Sepuluh Rupiah"},
                      WordsCase{12, "Dua Belas Rupiah"}, WordsCase{19, "Sembilan Belas Rupiah"},
                      WordsCase{20, "Dua Puluh Rupiah"}, WordsCase{21, "Dua Puluh Satu Rupiah"},
                      WordsCase{100, "Seratus Rupiah"}, WordsCase{111, "Seratus Sebelas Rupiah"},
                      WordsCase{215, "Dua Ratus Lima Belas Rupiah"},
                      WordsCase{999, "Sembilan Ratus Sembilan Puluh Sembilan Rupiah"},
                      WordsCase{1001, "Seribu Satu Rupiah"}, WordsCase{2000, "Dua Ribu Rupiah"},
                      WordsCase{11000, "Sebelas Ribu Rupiah"}, WordsCase{101000, "Seratus Satu Ribu Rupiah"},
                      WordsCase{1001000, "Satu Juta Seribu Rupiah"},
                      WordsCase{2500000000.0, "Dua Miliyar Lima Ratus Juta Rupiah"},
                      WordsCase{7000000000000.0, "Tujuh Triliyun Rupiah"},
                      WordsCase{999999999999999.0,
                                "Sembilan Ratus Sembilan Puluh Sembilan Triliyun Sembilan Ratus Sembilan "
                                "Puluh Sembilan Miliyar Sembilan Ratus Sembilan Puluh Sembilan Juta Sembilan "
                                "Ratus Sembilan Puluh Sembilan Ribu Sembilan Ratus Sembilan Puluh Sembilan "
                                "Rupiah"},
                      WordsCase{-1500, "Negatif Seribu Lima Ratus Rupiah"},
                      WordsCase{0.07, "Nol Koma Nol Tujuh Rupiah"},
                      WordsCase{5.005, "Lima Koma Nol Satu Rupiah"}, // half away from zero at two decimals
                      WordsCase{1e15, "***,***,***,***,***.**"}, WordsCase{-1e15, "***,***,***,***,***.**"},
                      WordsCase{2e20, "***,***,***,***,***.**"}));

class English : public ::testing::TestWithParam<WordsCase> {};

TEST_P(English, SpellsWithDollar) {
    EXPECT_EQ(numberToWordsEnglish(GetParam().amount, "Dollar").toStdString(), GetParam().expected);
}

// English reads the fraction's leading zeros each as "Null" and the remaining digits as one
// number: 1.105 gives "One Hundred and Five", 1.055 gives "Null Fivety Five" and 12.05 gives "Null
// Five". 0.0004 leaves no fraction at all.
INSTANTIATE_TEST_SUITE_P(
    Amounts, English,
    ::testing::Values(WordsCase{12.05, "Twelve Point Null Five Dollar"},
                      WordsCase{12.5, "Twelve Point Five Dollar"}, WordsCase{0.5, "Null Point Five Dollar"},
                      WordsCase{45, "Fourty Five Dollar"}, WordsCase{0, "Null Dollar"},
                      WordsCase{13, "Therteen Dollar"}, WordsCase{15, "Fiveteen Dollar"},
                      WordsCase{22, "Tweenty Two Dollar"}, WordsCase{30, "Thirty Dollar"},
                      WordsCase{88, "Eighty Eight Dollar"}, WordsCase{97, "Ninety Seven Dollar"},
                      WordsCase{100, "One Hundred Dollar"}, WordsCase{101, "One Hundred and One Dollar"},
                      WordsCase{1000, "One Thousand Dollar"},
                      WordsCase{1234, "One Thousand Two Hundred and Thirty Four Dollar"},
                      WordsCase{1222, "One Thousand Two Hundred and Tweenty Two Dollar"},
                      WordsCase{3000000, "Three Million Dollar"},
                      WordsCase{4000000000000.0, "Four Trilion Dollar"},
                      WordsCase{5000000000.0, "Five Billion Dollar"},
                      WordsCase{-7.25, "Negative Seven Point Tweenty Five Dollar"},
                      WordsCase{1.005, "One Point Null Null Five Dollar"},
                      WordsCase{1.055, "One Point Null Fivety Five Dollar"},
                      WordsCase{1.105, "One Point One Hundred and Five Dollar"},
                      WordsCase{1.2, "One Point Two Dollar"}, WordsCase{0.0004, "Null Dollar"},
                      WordsCase{1e15, "***,***,***,***,***.**"}, WordsCase{-1e15, "***,***,***,***,***.**"}));

// A NaN or an infinity yields the same starred text as an amount that is too large. numberToWords
// picks the language from its TBahasa argument.
TEST(NumberToWords, NotANumberIsAnOverflow) {
    EXPECT_EQ(numberToWordsIndonesian(std::nan(""), "Rupiah"), "***,***,***,***,***.**");
    EXPECT_EQ(numberToWordsEnglish(INFINITY, "Dollar"), "***,***,***,***,***.**");
    EXPECT_EQ(numberToWords(11, TBahasa::Indonesia, "Rupiah"), "Sebelas Rupiah");
    EXPECT_EQ(numberToWords(11, TBahasa::Inggris, "Dollar"), "Eleven Dollar");
}

// A default TMyKonversi starts with value 0, Indonesian and "Rupiah", so its text is already "Nol
// Rupiah".
TEST(TMyKonversi, SpellsAgainWheneverAPropertyIsSet) {
    TMyKonversi indonesian;
    EXPECT_EQ(indonesian.Nilai(), 0);
    EXPECT_EQ(indonesian.Bahasa(), TBahasa::Indonesia);
    EXPECT_EQ(indonesian.Satuan(), "Rupiah");
    EXPECT_EQ(indonesian.HasilKonversi(), "Nol Rupiah");

    // Counts every change of the spelled text from here on.
    QSignalSpy changed(&indonesian, &TMyKonversi::HasilKonversiChanged);
    indonesian.setNilai(1000);
    EXPECT_EQ(indonesian.HasilKonversi(), "Seribu Rupiah");
    // Assigning the text directly is ignored, and the text stays what the value spells.
    indonesian.setHasilKonversi("anything");
    EXPECT_EQ(indonesian.HasilKonversi(), "Seribu Rupiah");
    indonesian.setSatuan("Dollar");
    EXPECT_EQ(indonesian.HasilKonversi(), "Seribu Dollar");
    indonesian.setBahasa(TBahasa::Inggris);
    EXPECT_EQ(indonesian.HasilKonversi(), "One Thousand Dollar");
    // setNilai, setSatuan and setBahasa each changed the text once, and the ignored assignment
    // emitted nothing.
    EXPECT_EQ(changed.count(), 3); // the refused assignment changed nothing

    // Built with a language and a unit, the object spells its zero value at once.
    const TMyKonversi english(TBahasa::Inggris, "Dollar");
    EXPECT_EQ(english.HasilKonversi(), "Null Dollar");
}

} // namespace
