#pragma once

#include <QString>

// The life of the document open on a document screen, as one state machine of its own:
//
//        start            header saved             beginPost (Saved, lines > 0)
//   None ------> New ---------------------> Saved -----------------------------> Posting --done--> Posted
//                 |                          ^  |                                   |
//                 | cancelled                |  | header or line typed              | refused
//                 v                  all saved  v                                   v
//                None                        Typed                       back to Saved, refusal kept
//
// None: no document open. New: a header created on the screen and not stored yet. Typed: a stored, unposted
// document with input not saved yet (its header being edited, or a line being entered or changed). Saved: a
// stored, unposted document whose header and every line are saved. Posting: the save that posts it is
// running. Posted: stored posted; read-only from then on.
//
// A posting starts only from Saved and only with at least one stored line, so a document is never posted
// with a line still unsaved and never posted (nor numbered) empty. A refused posting goes back to Saved and
// keeps the refusal's message, which the next change forgets. The machine knows no widget and no dataset: the
// screen tells it what happened and asks it what may happen. An event that does not fit the state is
// refused (false) and changes nothing.
class DocumentLife {
public:
    enum class State { None, New, Typed, Saved, Posting, Posted };
    // Why a posting may not start now (Ready when it may).
    enum class PostCheck { Ready, NoDocument, NotStored, HeaderUnsaved, LineUnsaved, NoLines, Posted, Running };

    State state() const { return mState; }
    // Stored in the database: Typed, Saved, Posting or Posted.
    bool isStored() const;
    bool isPosted() const { return mState == State::Posted; }
    // Open and not posted: New, Typed, Saved or Posting.
    bool isUnposted() const;
    bool headerUnsaved() const { return mHeaderUnsaved; }
    bool lineUnsaved() const { return mLineUnsaved; }
    int storedLines() const { return mStoredLines; }
    // The message of the last refused posting; empty once anything else happened.
    const QString &refusal() const { return mRefusal; }

    // A stored document was loaded: Posted, or Saved with its stored lines.
    void opened(bool posted, int storedLines);
    // "&Baru": a new header, not stored.
    void started();
    // No document any more (deleted, its new header cancelled, nothing found).
    void closed();
    // The header was typed into (on a new header nothing changes). False on a posted document.
    bool headerChanged();
    // The header was stored unposted (its first storing or a later save).
    bool headerSaved();
    // The header's unsaved input was dropped: a new header goes (None), a stored one is as stored.
    void headerCancelled();
    // A line was started or typed into. False while the header is not stored or the document is posted.
    bool lineChanged();
    // The line being entered was saved, dropped or a stored line deleted: `storedLines` remain stored.
    bool lineSettled(int storedLines);
    // The stored lines were replaced on the server (a fetch): `storedLines` are stored, none pending.
    bool linesReplaced(int storedLines);

    PostCheck checkPost() const;
    // Starts the posting when checkPost() is Ready; false otherwise.
    bool beginPost();
    // The posting was stored.
    bool postDone();
    // The posting was refused with `message`: the document is Saved as before the attempt.
    bool postRefused(const QString &message);

    // Whether an unposted document may be given its number now: stored, with at least one stored line.
    bool mayNumber() const;

    static QString name(State state);

private:
    void settle();

    State mState = State::None;
    bool mHeaderUnsaved = false;
    bool mLineUnsaved = false;
    int mStoredLines = 0;
    QString mRefusal;
};
