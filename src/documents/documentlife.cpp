/*
 * Keeps the document's state together with two pending-input flags (header, line), the count of
 * stored lines and the last refusal message. Each event method first checks that the current state
 * allows it, returns false and changes nothing when it does not, then sets or clears the flags.
 * settle() then recomputes Typed or Saved from those flags. checkPost() derives whether a posting
 * may start from the state, the flags and the line count. beginPost() enters Posting only when
 * checkPost() gives Ready, and postDone() or postRefused() are the only ways out of Posting.
 */
#include "documentlife.h"

bool DocumentLife::isStored() const
{
    return mState == State::Typed || mState == State::Saved || mState == State::Posting ||
           mState == State::Posted;
}

bool DocumentLife::isUnposted() const
{
    return mState == State::New || mState == State::Typed || mState == State::Saved || mState == State::Posting;
}

// Only Typed and Saved are recomputed; None, New, Posting and Posted keep their state whatever the
// flags say. For example, Typed with mLineUnsaved still true stays Typed after the header is
// saved.
void DocumentLife::settle()
{
    // Typed and Saved differ only by what is pending.
    if (mState == State::Typed || mState == State::Saved)
        mState = mHeaderUnsaved || mLineUnsaved ? State::Typed : State::Saved;
}

void DocumentLife::opened(bool posted, int storedLines)
{
    mState = posted ? State::Posted : State::Saved;
    mHeaderUnsaved = false;
    mLineUnsaved = false;
    // A negative count is clamped, so -1 becomes 0 and checkPost() then reports NoLines rather
    // than Ready.
    mStoredLines = qMax(0, storedLines);
    mRefusal.clear();
}

void DocumentLife::started()
{
    mState = State::New;
    // A new header counts as unsaved input from the start; no line can be pending because
    // lineChanged() refuses in New.
    mHeaderUnsaved = true;
    mLineUnsaved = false;
    mStoredLines = 0;
    mRefusal.clear();
}

void DocumentLife::closed()
{
    mState = State::None;
    mHeaderUnsaved = false;
    mLineUnsaved = false;
    mStoredLines = 0;
    mRefusal.clear();
}

bool DocumentLife::headerChanged()
{
    // In New the header is already wholly unsaved, so this accepts the event without touching the
    // flags or the refusal.
    if (mState == State::New)
        return true;
    if (mState != State::Typed && mState != State::Saved)
        return false;
    mHeaderUnsaved = true;
    // Any new typing forgets the message of an earlier refused posting.
    mRefusal.clear();
    settle();
    return true;
}

bool DocumentLife::headerSaved()
{
    // The first storing moves New to Saved with no stored lines, then falls through to clear the
    // header flag like a later save.
    if (mState == State::New) {
        mState = State::Saved;
        mStoredLines = 0;
    } else if (mState != State::Typed && mState != State::Saved) {
        return false;
    }
    mHeaderUnsaved = false;
    settle();
    return true;
}

void DocumentLife::headerCancelled()
{
    if (mState == State::New) {
        closed();
        return;
    }
    if (mState == State::Typed || mState == State::Saved) {
        mHeaderUnsaved = false;
        settle();
    }
}

bool DocumentLife::lineChanged()
{
    if (mState != State::Typed && mState != State::Saved)
        return false;
    mLineUnsaved = true;
    mRefusal.clear();
    settle();
    return true;
}

bool DocumentLife::lineSettled(int storedLines)
{
    if (mState != State::Typed && mState != State::Saved)
        return false;
    mLineUnsaved = false;
    // The given count replaces the old one rather than adding to it, so the caller passes the
    // total still stored.
    mStoredLines = qMax(0, storedLines);
    settle();
    return true;
}

bool DocumentLife::linesReplaced(int storedLines)
{
    return lineSettled(storedLines);
}

DocumentLife::PostCheck DocumentLife::checkPost() const
{
    switch (mState) {
    case State::None:
        return PostCheck::NoDocument;
    case State::New:
        return PostCheck::NotStored;
    case State::Posting:
        return PostCheck::Running;
    case State::Posted:
        return PostCheck::Posted;
    case State::Typed:
        // Typed always has at least one flag set; when both are set, the header is reported first.
        return mHeaderUnsaved ? PostCheck::HeaderUnsaved : PostCheck::LineUnsaved;
    case State::Saved:
        break;
    }
    // Only Saved reaches here: with 0 stored lines the answer is NoLines, with 3 it is Ready.
    return mStoredLines > 0 ? PostCheck::Ready : PostCheck::NoLines;
}

bool DocumentLife::beginPost()
{
    if (checkPost() != PostCheck::Ready)
        return false;
    // Since Ready needs Saved, both pending flags are false here and stay so through the posting.
    mState = State::Posting;
    mRefusal.clear();
    return true;
}

bool DocumentLife::postDone()
{
    if (mState != State::Posting)
        return false;
    mState = State::Posted;
    return true;
}

bool DocumentLife::postRefused(const QString &message)
{
    if (mState != State::Posting)
        return false;
    // Back in Saved with the flags still cleared, so checkPost() gives Ready again while lines
    // remain stored.
    mState = State::Saved;
    mRefusal = message;
    return true;
}

bool DocumentLife::mayNumber() const
{
    // Posting and Posted also count as stored here, so this can be true for them as well.
    return isStored() && mStoredLines > 0;
}

QString DocumentLife::name(State state)
{
    switch (state) {
    case State::None:
        return QStringLiteral("None");
    case State::New:
        return QStringLiteral("New");
    case State::Typed:
        return QStringLiteral("Typed");
    case State::Saved:
        return QStringLiteral("Saved");
    case State::Posting:
        return QStringLiteral("Posting");
    case State::Posted:
        return QStringLiteral("Posted");
    }
    // Reached only for a value outside the enumerators; gives an empty string.
    return {};
}
