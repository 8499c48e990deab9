#pragma once

#include <QString>

// Amounts of money in words, Indonesian or English, followed by a currency word. Every word carries one
// trailing blank, so the words join without separators and the currency word comes last, unchanged:
//   Indonesian, "Rupiah": 1234.5 -> "Seribu Dua Ratus Tiga Puluh Empat Koma Lima Nol Rupiah"
//   English, "Dollar":    12.05  -> "Twelve Point Null Five Dollar"
// The English words are the department's own ("Tweenty", "Therteen", "Fiveteen", "Fourty", "Trilion").
// Amounts of 1e15 or more, of -1e15 or less, or not numbers at all, give "***,***,***,***,***.**".

enum class TBahasa { Indonesia, Inggris };

// The whole part in groups of three digits (trillions down to units) and two decimals, rounded half away
// from zero; below 1 the whole part is "Nol ". The decimals are read digit by digit after "Koma ", and left
// out when both are zero.
QString numberToWordsIndonesian(double amount, const QString &currency);

// The whole part as in Indonesian ("Null " below 1); the decimals are the amount's first three decimals
// without trailing zeros, read as a number after "Point ", each leading zero as "Null " (.05 gives
// "Point Null Five", .5 "Point Five", .105 "Point One Hundred and Five"); no decimals give the currency
// word alone.
QString numberToWordsEnglish(double amount, const QString &currency);

QString numberToWords(double amount, TBahasa language, const QString &currency);

// The text of an amount too large for words.
inline const char *const numberToWordsOverflow = "***,***,***,***,***.**";
