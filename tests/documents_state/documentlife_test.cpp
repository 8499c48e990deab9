// The life of a document on its screen, by itself: which events each state takes, that a posting starts
// only from a saved document with stored lines, and that a refused posting leaves it as it was.
#include "documents/documentlife.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using State = DocumentLife::State;
using Check = DocumentLife::PostCheck;

// States are compared through their printed names, so a failed EXPECT_EQ shows readable names
// rather than enum values. This works only while DocumentLife::name gives each state a distinct
// name.
std::string name(State state) { return DocumentLife::name(state).toStdString(); }

// Named steps a screen reports, so that a sequence reads as the clerk's work.
struct Step {
    // This label is printed when a step's result is wrong, so a failure names the clerk's action
    // and not only the step index.
    const char *what;
    // Returns whether DocumentLife accepted the event. started and headerCancelled return nothing,
    // so their wrappers always report true.
    std::function<bool(DocumentLife &)> run;
};

const Step baru{"&Baru", [](DocumentLife &l) { l.started(); return true; }};
const Step typeHeader{"header typed", [](DocumentLife &l) { return l.headerChanged(); }};
const Step storeHeader{"header stored", [](DocumentLife &l) { return l.headerSaved(); }};
const Step cancelHeader{"header cancelled", [](DocumentLife &l) { l.headerCancelled(); return true; }};
const Step typeLine{"line typed", [](DocumentLife &l) { return l.lineChanged(); }};
// A function rather than a constant, because the stored line count is captured by value.
// lineSaved(0) stands for the only line being cancelled, which leaves no stored lines.
Step lineSaved(int stored) {
    return {"line settled", [stored](DocumentLife &l) { return l.lineSettled(stored); }};
}
const Step post{"post", [](DocumentLife &l) { return l.beginPost(); }};
const Step posted{"posted", [](DocumentLife &l) { return l.postDone(); }};
// The refusal text is only carried through here; the second test checks that refusal() gives it
// back.
const Step refused{"refused", [](DocumentLife &l) { return l.postRefused(QStringLiteral("Tidak boleh")); }};

} // namespace

TEST(DocumentLife, SequencesOfAClerksWorkGoThroughTheStatesTheyShould) {
    struct Case {
        const char *name;
        std::vector<Step> steps;
        // Needs one entry per step; the loop asserts that both lengths match before running the
        // case.
        std::vector<bool> accepted; // per step
        State end;
        Check check;
    };
    // Example, "the header stored while a line is unsaved stays typed": typeLine is refused on a
    // New document. storeHeader is accepted, typeLine is accepted, and the second storeHeader is
    // accepted too. The state still ends Typed and checkPost reports LineUnsaved, because the line
    // is not settled.
    const std::vector<Case> cases = {
        {"a new document typed and stored, a line saved, posted",
         {baru, typeHeader, storeHeader, typeLine, lineSaved(1), post, posted},
         {true, true, true, true, true, true, true},
         State::Posted,
         Check::Posted},
        {"a new header is not posted: it is not stored", {baru, post}, {true, false}, State::New, Check::NotStored},
        {"a stored header without lines is not posted", {baru, storeHeader, post}, {true, true, false}, State::Saved,
         Check::NoLines},
        {"the only line cancelled with Escape: nothing to post",
         {baru, storeHeader, typeLine, lineSaved(0), post},
         {true, true, true, true, false},
         State::Saved,
         Check::NoLines},
        {"a line still being typed keeps the posting back",
         {baru, storeHeader, typeLine, lineSaved(1), typeLine, post},
         {true, true, true, true, true, false},
         State::Typed,
         Check::LineUnsaved},
        {"a header being edited keeps the posting back",
         {baru, storeHeader, typeLine, lineSaved(1), typeHeader, post},
         {true, true, true, true, true, false},
         State::Typed,
         Check::HeaderUnsaved},
        {"the header stored while a line is unsaved stays typed",
         {baru, typeLine, storeHeader, typeLine, storeHeader},
         {true, false, true, true, true},
         State::Typed,
         Check::LineUnsaved},
        {"a refused posting is saved again and may be tried once more",
         {baru, storeHeader, typeLine, lineSaved(2), post, refused},
         {true, true, true, true, true, true},
         State::Saved,
         Check::Ready},
        {"a posted document takes no typing",
         {baru, storeHeader, typeLine, lineSaved(1), post, posted, typeHeader, typeLine, lineSaved(0), post},
         {true, true, true, true, true, true, false, false, false, false},
         State::Posted,
         Check::Posted},
        {"a new header cancelled leaves nothing", {baru, cancelHeader, typeHeader}, {true, true, false}, State::None,
         Check::NoDocument},
        {"a stored header's edit cancelled is saved again",
         {baru, storeHeader, typeLine, lineSaved(1), typeHeader, cancelHeader},
         {true, true, true, true, true, true},
         State::Saved,
         Check::Ready},
        {"only a running posting ends", {baru, storeHeader, posted, refused}, {true, true, false, false}, State::Saved,
         Check::NoLines},
        {"no posting twice at once",
         {baru, storeHeader, typeLine, lineSaved(1), post, post, typeLine},
         {true, true, true, true, true, false, false},
         State::Posting,
         Check::Running},
    };
    // Each case gets a fresh DocumentLife, so no state carries from one case to the next.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(c.steps.size(), c.accepted.size());
        DocumentLife life;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            // The state is kept from before the step, so a refused step can be shown to leave it
            // untouched.
            const State before = life.state();
            const bool accepted = c.steps[i].run(life);
            EXPECT_EQ(accepted, c.accepted[i]) << "step " << i << ": " << c.steps[i].what;
            if (!accepted)
                EXPECT_EQ(name(life.state()), name(before)) << "a refused step changes nothing";
        }
        // The end state and checkPost are both checked, because one state such as Saved can come
        // with different checks: NoLines or Ready.
        EXPECT_EQ(name(life.state()), name(c.end));
        EXPECT_EQ(life.checkPost(), c.check);
    }
}

// mayNumber stays false until the document is stored and holds at least one stored line. After a
// refusal, the refusal text stays until the next change, and the stored lines and unsaved flags
// are as they were before posting.
TEST(DocumentLife, ARefusalIsKeptUntilTheNextChangeAndAnEmptyDocumentIsNeverNumbered) {
    DocumentLife life;
    EXPECT_FALSE(life.mayNumber());
    life.started();
    EXPECT_FALSE(life.mayNumber()) << "not stored";
    ASSERT_TRUE(life.headerSaved());
    EXPECT_FALSE(life.mayNumber()) << "stored without lines";
    ASSERT_TRUE(life.lineChanged());
    ASSERT_TRUE(life.lineSettled(1));
    EXPECT_TRUE(life.mayNumber());

    ASSERT_TRUE(life.beginPost());
    ASSERT_TRUE(life.postRefused(QStringLiteral("Tidak boleh lebih dari Stok Gudang !")));
    EXPECT_EQ(life.refusal(), QStringLiteral("Tidak boleh lebih dari Stok Gudang !"));
    EXPECT_EQ(life.storedLines(), 1) << "the lines stay as they were";
    EXPECT_FALSE(life.headerUnsaved());
    EXPECT_FALSE(life.lineUnsaved());
    // The next change is what clears the kept refusal; until then refusal() returns the text given
    // to postRefused.
    ASSERT_TRUE(life.lineChanged());
    EXPECT_TRUE(life.refusal().isEmpty());
}

// opened sets the state from the server's posted flag and line count alone: posted gives Posted,
// unposted gives Saved, and zero lines give NoLines.
TEST(DocumentLife, OpeningAStoredDocumentStartsFromWhatTheServerHolds) {
    const struct {
        bool posted;
        int lines;
        State state;
        Check check;
    } cases[] = {{false, 0, State::Saved, Check::NoLines},
                 {false, 3, State::Saved, Check::Ready},
                 {true, 3, State::Posted, Check::Posted}};
    for (const auto &c : cases) {
        DocumentLife life;
        life.started();
        // A typed header comes before opened, so each case starts from Typed and not from New.
        ASSERT_TRUE(life.headerChanged());
        life.opened(c.posted, c.lines);
        EXPECT_EQ(name(life.state()), name(c.state));
        EXPECT_EQ(life.checkPost(), c.check);
        EXPECT_EQ(life.isUnposted(), !c.posted);
        // closed returns to None and clears isStored in every case, posted or not.
        life.closed();
        EXPECT_EQ(name(life.state()), name(State::None));
        EXPECT_FALSE(life.isStored());
    }
    // A fetch replaces the lines of a stored document on the server.
    DocumentLife life;
    // opened is called here on a DocumentLife that was never started. After lineChanged,
    // linesReplaced(4) leaves 4 stored lines and Ready, so the replaced count also settles the
    // unsaved line.
    life.opened(false, 0);
    ASSERT_TRUE(life.lineChanged());
    ASSERT_TRUE(life.linesReplaced(4));
    EXPECT_EQ(life.checkPost(), Check::Ready);
    EXPECT_EQ(life.storedLines(), 4);
}
