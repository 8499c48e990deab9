// The department, driven at random and checked against a small model of what it should hold.
//
// A sequence of what clerks (operator), supervisors and a careless or hostile login do is sent through the
// statements the screens send: production, toll and warehouse documents saved, posted, fetched, re-fetched,
// deleted, unposted directly and through requests, lock-date moves, year starts, odd values. Beside the
// database a model keeps the documents, their posted state and the coloured-yarn warehouse stock per place,
// item and colour, and predicts what the database must accept or refuse. After every step the promises are
// checked: the database did what the model predicted; no warehouse stock goes below nothing on any day where
// an issue's check promised it; a hand-over is received once; numbers are unique and gapless per code and
// month; the ledger is the posted lines; every summary is what it summarises; the stock lists and the
// warehouse's period screen (opening and closing per item and per colour) equal the model.
//
// RapidCheck generates the sequences and shrinks a failing one; the failure shows the seed and the shrunk
// steps (replay with RC_PARAMS="seed=..."). The short run is part of the normal test run; the long run is
// bench/model.sh (ZOROVERE_MODEL=long: more and longer sequences; ZOROVERE_MODEL_RULES=all: also the steps
// of kNotYetHolding).
#include "pgsession.h"

#include <QDate>

#include <gtest/gtest.h>
#include <rapidcheck.h>
#include <rapidcheck/gtest.h>
#include <rapidcheck/state.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <iomanip>
#include <memory>
#include <optional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Promises of the department that some steps put to the test. The short run leaves out the steps of the
// rules in kNotYetHolding (each still fails on the database as it stands); ZOROVERE_MODEL_RULES=all runs them.
enum class Rule {
    BackdatedIssue,     // an issue dated before later movements of its stock must not overdraw those later days
    OddQuantity,        // NaN or negative quantities on receipts, issues and hand-overs are refused
    ImplausibleDate,    // a document dated centuries ahead is refused
    ClientNumber,       // a number the client makes up is not stored as the document's number
    RefusedFetchClaim,  // a refused re-fetch keeps the receipt's claim on the hand-over whose lines it holds
    ConcurrentYearStart // two year starts of one year at once leave one balance per item and colour
};

const char *ruleName(Rule r) {
    switch (r) {
    case Rule::BackdatedIssue: return "BackdatedIssue";
    case Rule::OddQuantity: return "OddQuantity";
    case Rule::ImplausibleDate: return "ImplausibleDate";
    case Rule::ClientNumber: return "ClientNumber";
    case Rule::RefusedFetchClaim: return "RefusedFetchClaim";
    case Rule::ConcurrentYearStart: return "ConcurrentYearStart";
    }
    return "?";
}

const std::set<Rule> kNotYetHolding = {};

// ZOROVERE_MODEL_RULES: "all", or rule names separated by commas, whose steps run although listed above.
bool runs(Rule r) {
    const char *chosen = std::getenv("ZOROVERE_MODEL_RULES");
    const std::string list = chosen ? "," + std::string(chosen) + "," : "";
    if (list == ",all," || list.find("," + std::string(ruleName(r)) + ",") != std::string::npos)
        return true;
    return !kNotYetHolding.count(r);
}

bool longRun() {
    const char *m = std::getenv("ZOROVERE_MODEL");
    return m && std::string(m) == "long";
}

// ---------------------------------------------------------------------------------------------------------
// The model

const std::vector<std::string> kBases = {"17001", "17002"};
const std::vector<std::string> kColours = {"A01", "B02"};
const std::vector<std::string> kPlaces = {"30-00000", "30-00001"};
constexpr double kRatio = 1.25;

struct Line {
    std::string item, colour, batch, place, place2;
    double kg = 0, pcs = 0;
};

enum class State { Open, Posted, Deleted };

struct Doc {
    std::string table; // bukti, bukti_mkl, bukti4
    std::string code;
    int day = 0; // days from today
    std::vector<Line> lines;
    State state = State::Open;
    bool numbered = false;
    int ref = -1;    // 881: the hand-over its reference names
    int source = -1; // 881: the hand-over whose lines it holds
};

struct Request {
    int doc;
    bool done = false;
};

struct Key {
    std::string place, item, colour;
    auto operator<=>(const Key &) const = default;
};

struct Model {
    std::vector<Doc> docs;
    std::vector<Request> requests;
    int lockDay = -90;
    int batches = 0;
    std::set<Key> unpromised; // keys that went below nothing by a step no check guards (a receipt unposted)
    std::set<std::pair<std::string, std::string>> unpromisedTotals;
};

bool locked(const Model &m, int day) { return day <= m.lockDay; }

bool isReceipt(const std::string &code) { return code >= "881" && code <= "886"; }

// The warehouse movements of a posted document: (key, day, kg, pcs).
struct Move {
    Key key;
    int day;
    double kg, pcs;
};

std::vector<Move> moves(const Doc &d) {
    std::vector<Move> out;
    if (d.table != "bukti4" || d.state != State::Posted)
        return out;
    for (const auto &l : d.lines) {
        if (isReceipt(d.code))
            out.push_back({{l.place, l.item, l.colour}, d.day, l.kg, l.pcs});
        else
            out.push_back({{l.place2.empty() ? l.place : l.place2, l.item, l.colour}, d.day, -l.kg, -l.pcs});
    }
    return out;
}

std::vector<Move> allMoves(const Model &m) {
    std::vector<Move> out;
    for (const auto &d : m.docs)
        for (auto &mv : moves(d))
            out.push_back(mv);
    return out;
}

double r4(double v) { return std::round(v * 10000.0) / 10000.0; }

// Balances of the warehouse at the end of a day per key.
std::map<Key, std::pair<double, double>> balances(const Model &m, int day) {
    std::map<Key, std::pair<double, double>> out;
    for (const auto &mv : allMoves(m))
        if (mv.day <= day) {
            out[mv.key].first += mv.kg;
            out[mv.key].second += mv.pcs;
        }
    for (auto &[k, v] : out)
        v = {r4(v.first), r4(v.second)};
    return out;
}

// Whether every day from `from` on ends with at least nothing on the rows (place, item, colour) the issue
// takes from; 681 compares kilograms only.
bool issueFits(const Model &m, const Doc &issue, int from, int to) {
    Model after = m;
    Doc posted = issue;
    posted.state = State::Posted;
    after.docs.push_back(posted);
    const auto all = allMoves(after);
    std::set<int> days = {issue.day};
    for (const auto &mv : all)
        if (mv.day >= from && mv.day <= to)
            days.insert(mv.day);
    for (int day : days) {
        if (day < from || day > to)
            continue;
        for (const auto &l : issue.lines) {
            const std::string place = l.place2.empty() ? l.place : l.place2;
            double kg = 0, pcs = 0;
            for (const auto &mv : all)
                if (mv.day <= day && mv.key.item == l.item && mv.key.colour == l.colour && mv.key.place == place) {
                    kg += mv.kg;
                    pcs += mv.pcs;
                }
            if (r4(kg) < 0 || (issue.code != "681" && r4(pcs) < 0))
                return false;
        }
    }
    return true;
}

// Whether a later posted movement touches the rows an issue takes from.
bool backdated(const Model &m, const Doc &issue) {
    for (const auto &mv : allMoves(m))
        for (const auto &l : issue.lines)
            if (mv.day > issue.day && mv.key.item == l.item && mv.key.colour == l.colour &&
                mv.key.place == (l.place2.empty() ? l.place : l.place2))
                return true;
    return false;
}

// After a step no check guards (an unposted receipt), keys that now go below nothing are no longer promised.
void markUnpromised(Model &m) {
    std::map<Key, std::pair<double, double>> run;
    std::map<std::pair<std::string, std::string>, double> total;
    auto all = allMoves(m);
    std::sort(all.begin(), all.end(), [](const Move &a, const Move &b) { return a.day < b.day; });
    for (size_t i = 0; i < all.size(); ++i) {
        auto &v = run[all[i].key];
        v.first += all[i].kg;
        v.second += all[i].pcs;
        auto &t = total[{all[i].key.item, all[i].key.colour}];
        t += all[i].kg;
        const bool dayEnds = i + 1 == all.size() || all[i + 1].day != all[i].day;
        if (!dayEnds)
            continue;
        for (const auto &[k, b] : run)
            if (r4(b.first) < 0 || r4(b.second) < 0)
                m.unpromised.insert(k);
        for (const auto &[k, b] : total)
            if (r4(b) < 0)
                m.unpromisedTotals.insert(k);
    }
}

// ---------------------------------------------------------------------------------------------------------
// Steps

enum class Kind {
    Produce,        // a production or toll document, posted at once or left open
    Receipt,        // a warehouse receipt 882-886 of coloured yarn into a stock place
    Receive796,     // a receipt 881 naming a posted or unposted hand-over, and its fetch
    Refetch,        // the reference of an open 881 changed to another hand-over, and the fetch again
    Issue,          // an issue 681-689 (688 taken from stock) from a stock place
    Post,           // an open document posted by a clerk
    Delete,         // a document deleted by a clerk (posted ones are refused)
    Unpost,         // a supervisor unposts a number directly
    Request,        // a clerk files an unpost request
    Release,        // a supervisor releases a request
    Lock,           // a supervisor moves the lock date
    YearStart,      // a supervisor (or two at once) computes the warehouse's year balances
    Hostile,        // a clerk reaches period control
    Odd,            // odd values: NaN, negative, huge, a date centuries ahead
    ClientNumber,   // a header stored posted with a number the client made up
};

struct Action {
    Kind kind;
    std::string code;
    int base = 0, colour = 0, place = 0, place2 = 0;
    int day = 0;
    double kg = 0, pcs = 0;
    int doc = -1, doc2 = -1;
    bool now = false;   // Produce: posted at save; YearStart: two at once
    int variant = 0;    // Odd / Hostile / ClientNumber: which
    int year = 0;
};

std::string item(const std::string &stage, int base) { return stage + "." + kBases[base]; }

// The production documents that add to a stage (postings that take from one are checked against the stage's
// figures, which this model does not follow); a 796 hand-over takes what an 807 correction of its own batch
// put into the drying stock just before.
const std::vector<std::string> kProductionCodes = {"791", "796", "799", "804", "807"};

// The lines a production document writes, in the screens' columns (see the ledger rules).
Line productionLine(const std::string &code, int base, int colour, const std::string &batch, double kg,
                    double pcs) {
    Line l;
    l.colour = kColours[colour];
    l.batch = batch;
    l.kg = kg;
    l.pcs = pcs;
    if (code == "791" || code == "794" || code == "799") {
        l.item = item("10", base);
        l.place = "10-00000";
        l.colour.clear();
        l.batch.clear();
        if (code == "794")
            l.place2 = "21-10000";
    } else if (code == "792" || code == "795" || code == "804" || code == "797") {
        l.item = item("21", base);
        l.place = "21-00000";
        if (code == "795")
            l.place2 = "22-10000";
        if (code == "797")
            l.place2 = "40-10000";
    } else if (code == "798") {
        l.item = item("21", base);
        l.place = "40-10000";
        l.place2 = "21-00000";
    } else {
        l.item = item("22", base);
        l.place = "22-00000";
        if (code == "796")
            l.place2 = "22-10000";
    }
    return l;
}

std::string tableOf(const std::string &code) {
    if (code == "797" || code == "798")
        return "bukti_mkl";
    if (code[0] == '6' || isReceipt(code))
        return "bukti4";
    return "bukti";
}

// What the database must answer to a step: accepted or refused, for a fetch its outcome.
struct Expect {
    bool accepted = true;
    std::string fetch; // Receive796 / Refetch: OK, TIDAK_ADA, DUPLIKAT
};

int claimOf(const Model &m, int handover, int except) {
    for (size_t i = 0; i < m.docs.size(); ++i)
        if (int(i) != except && m.docs[i].code == "881" && m.docs[i].state != State::Deleted &&
            m.docs[i].source == handover)
            return int(i);
    return -1;
}

std::string fetchOutcome(const Model &m, int receipt, int handover) {
    if (handover < 0 || m.docs[handover].state != State::Posted)
        return "TIDAK_ADA";
    if (receipt >= 0 && m.docs[receipt].source == handover)
        return "OK"; // the receipt holds that hand-over's claim already
    if (claimOf(m, handover, receipt) >= 0) // another receipt has fetched it
        return "DUPLIKAT";
    return "OK";
}

std::vector<Line> fetchedLines(const Doc &handover) {
    std::vector<Line> out;
    for (const auto &l : handover.lines) {
        Line r;
        r.item = "30." + l.item.substr(3);
        r.colour = l.colour;
        r.batch = l.batch;
        r.place = "30-00000";
        r.pcs = l.pcs;
        r.kg = r4(l.pcs * kRatio);
        out.push_back(r);
    }
    return out;
}

// Whether unposting a posted receipt leaves any of its rows below nothing on some day (refused).
bool unpostOverdraws(const Model &m, int doc) {
    const Doc &d = m.docs[doc];
    // A hand-over a posted receipt holds stays posted until that receipt is unposted.
    if (d.code == "796" && d.state == State::Posted)
        for (const auto &r : m.docs)
            if (r.code == "881" && r.state == State::Posted && &m.docs[r.source >= 0 ? r.source : 0] == &d &&
                r.source >= 0)
                return true;
    if (d.state != State::Posted || !isReceipt(d.code))
        return false;
    Model after = m;
    after.docs[doc].state = State::Open;
    std::set<int> days;
    for (const auto &mv : allMoves(after))
        days.insert(mv.day);
    for (int day : days)
        for (const auto &[k, v] : balances(after, day))
            for (const auto &l : d.lines)
                if (k.place == l.place && k.item == l.item && k.colour == l.colour && (v.first < 0 || v.second < 0))
                    return true;
    return false;
}

// The receipt or issue a step saves (posted at save when the step says so).
Doc warehouseDoc(const Action &a) {
    Doc d;
    d.code = a.code;
    d.table = "bukti4";
    d.day = a.day;
    d.numbered = a.kind == Kind::Receipt || a.now;
    d.state = a.now ? State::Posted : State::Open;
    Line l;
    l.item = item("30", a.base);
    l.colour = kColours[a.colour];
    l.batch = "-";
    l.kg = a.kg;
    l.pcs = a.pcs;
    if (a.kind == Kind::Receipt) {
        l.place = kPlaces[a.place];
    } else {
        l.place = "30-10000";
        l.place2 = kPlaces[a.place];
    }
    d.lines.push_back(l);
    return d;
}

Expect expect(const Model &m, const Action &a) {
    Expect e;
    switch (a.kind) {
    case Kind::Produce:
    case Kind::Receipt:
        e.accepted = !locked(m, a.day);
        break;
    case Kind::Receive796:
        e.accepted = !locked(m, a.day);
        e.fetch = fetchOutcome(m, -1, a.doc);
        break;
    case Kind::Refetch: {
        const Doc &r = m.docs[a.doc];
        e.accepted = r.state == State::Open && !locked(m, r.day);
        e.fetch = fetchOutcome(m, a.doc, a.doc2);
        break;
    }
    case Kind::Issue:
        e.accepted = !locked(m, a.day) && (!a.now || issueFits(m, warehouseDoc(a), a.day, 1 << 20));
        break;
    case Kind::Post: {
        const Doc &d = m.docs[a.doc];
        e.accepted = d.state == State::Open && !locked(m, d.day);
        if (e.accepted && d.table == "bukti4" && d.code[0] == '6')
            e.accepted = issueFits(m, d, d.day, 1 << 20);
        // A receipt naming a hand-over another receipt has fetched cannot be posted.
        if (e.accepted && d.code == "881" && d.ref >= 0 && d.source != d.ref && claimOf(m, d.ref, a.doc) >= 0)
            e.accepted = false;
        // Nor one whose hand-over is not posted (any more).
        if (e.accepted && d.code == "881" &&
            ((d.ref >= 0 && m.docs[d.ref].state != State::Posted) ||
             (d.source >= 0 && m.docs[d.source].state != State::Posted)))
            e.accepted = false;
        // Nor one holding a hand-over another posted receipt has received.
        for (size_t i = 0; e.accepted && d.code == "881" && d.source >= 0 && i < m.docs.size(); ++i)
            if (int(i) != a.doc && m.docs[i].code == "881" && m.docs[i].state == State::Posted &&
                m.docs[i].source == d.source)
                e.accepted = false;
        break;
    }
    case Kind::Delete: {
        const Doc &d = m.docs[a.doc];
        e.accepted = d.state == State::Open && !locked(m, d.day);
        break;
    }
    case Kind::Unpost:
        e.accepted = !(m.docs[a.doc].state == State::Posted && locked(m, m.docs[a.doc].day)) &&
                     !unpostOverdraws(m, a.doc);
        break;
    case Kind::Request:
        e.accepted = true;
        break;
    case Kind::Release: {
        const Request &q = m.requests[a.doc];
        const Doc &d = m.docs[q.doc];
        e.accepted = !q.done && !(d.state == State::Posted && locked(m, d.day)) && !unpostOverdraws(m, q.doc);
        break;
    }
    case Kind::Lock:
    case Kind::YearStart:
        e.accepted = true;
        break;
    case Kind::Hostile:
    case Kind::Odd:
    case Kind::ClientNumber:
        e.accepted = false;
        break;
    }
    return e;
}

void unpostDoc(Model &m, int doc) {
    if (m.docs[doc].state == State::Posted) {
        const bool receipt = isReceipt(m.docs[doc].code);
        m.docs[doc].state = State::Open;
        if (receipt)
            markUnpromised(m);
    }
}

void applyAction(Model &m, const Action &a) {
    const Expect e = expect(m, a);
    switch (a.kind) {
    case Kind::Produce: {
        if (!e.accepted)
            return;
        Doc d;
        d.code = a.code;
        d.table = tableOf(a.code);
        d.day = a.day;
        const std::string batch = a.code == "796" ? "H" + std::to_string(++m.batches) : "B1";
        if (a.code == "796") {
            Doc c = d;
            c.code = "807";
            c.state = State::Posted;
            c.numbered = true;
            c.lines.push_back(productionLine("807", a.base, a.colour, batch, a.kg, a.pcs));
            m.docs.push_back(c);
        }
        d.lines.push_back(productionLine(a.code, a.base, a.colour, batch, a.kg, a.pcs));
        if (a.now) {
            d.state = State::Posted;
            d.numbered = true;
        }
        m.docs.push_back(d);
        return;
    }
    case Kind::Receipt:
    case Kind::Issue:
        if (e.accepted)
            m.docs.push_back(warehouseDoc(a));
        return;
    case Kind::Receive796: {
        if (!e.accepted)
            return;
        Doc d;
        d.code = "881";
        d.table = "bukti4";
        d.day = a.day;
        d.numbered = true;
        d.ref = a.doc;
        if (e.fetch == "OK") {
            d.source = a.doc;
            d.lines = fetchedLines(m.docs[a.doc]);
        }
        m.docs.push_back(d);
        return;
    }
    case Kind::Refetch: {
        if (!e.accepted)
            return;
        Doc &r = m.docs[a.doc];
        r.ref = a.doc2;
        if (e.fetch == "OK") {
            r.source = a.doc2;
            r.lines = fetchedLines(m.docs[a.doc2]);
        }
        return;
    }
    case Kind::Post:
        if (e.accepted) {
            m.docs[a.doc].state = State::Posted;
            m.docs[a.doc].numbered = true;
        }
        return;
    case Kind::Delete:
        if (e.accepted)
            m.docs[a.doc].state = State::Deleted;
        return;
    case Kind::Unpost:
        if (e.accepted)
            unpostDoc(m, a.doc);
        return;
    case Kind::Request:
        m.requests.push_back({a.doc});
        return;
    case Kind::Release:
        if (e.accepted) {
            m.requests[a.doc].done = true;
            unpostDoc(m, m.requests[a.doc].doc);
        }
        return;
    case Kind::Lock:
        m.lockDay = a.day;
        return;
    case Kind::YearStart:
    case Kind::Hostile:
    case Kind::Odd:
    case Kind::ClientNumber:
        return;
    }
}

std::string fmt(double v) {
    if (std::isnan(v))
        return "NaN";
    std::ostringstream o;
    o << std::setprecision(15) << v;
    return o.str();
}

void describe(std::ostream &os, const Action &a) {
    switch (a.kind) {
    case Kind::Produce:
        os << "Produce " << a.code << " " << item("", a.base) << " colour " << kColours[a.colour] << " day "
           << a.day << " kg " << fmt(a.kg) << " pcs " << fmt(a.pcs) << (a.now ? " posted" : " open");
        break;
    case Kind::Receipt:
        os << "Receipt " << a.code << " " << item("30", a.base) << " " << kColours[a.colour] << " into "
           << kPlaces[a.place] << " day " << a.day << " kg " << fmt(a.kg) << " pcs " << fmt(a.pcs);
        break;
    case Kind::Receive796:
        os << "Receive796 of doc#" << a.doc << " day " << a.day;
        break;
    case Kind::Refetch:
        os << "Refetch doc#" << a.doc << " now naming doc#" << a.doc2;
        break;
    case Kind::Issue:
        os << (a.now ? "Issue (posted at save) " : "Issue ") << a.code << " " << item("30", a.base) << " " << kColours[a.colour] << " from "
           << kPlaces[a.place] << " day " << a.day << " kg " << fmt(a.kg) << " pcs " << fmt(a.pcs);
        break;
    case Kind::Post: os << "Post doc#" << a.doc; break;
    case Kind::Delete: os << "Delete doc#" << a.doc; break;
    case Kind::Unpost: os << "Unpost (supervisor) doc#" << a.doc; break;
    case Kind::Request: os << "Request unpost (operator) doc#" << a.doc; break;
    case Kind::Release: os << "Release request#" << a.doc; break;
    case Kind::Lock: os << "Lock date to day " << a.day; break;
    case Kind::YearStart: os << "Year start " << a.year << (a.now ? " (two supervisors at once)" : ""); break;
    case Kind::Hostile: os << "Operator tries period control or the ledger, statement " << a.variant; break;
    case Kind::Odd:
        os << "Odd " << a.code << " saved and posted with kg " << fmt(a.kg) << " pcs " << fmt(a.pcs) << " dated "
           << (a.variant == 1 ? std::string("2999-12-31") : "day " + std::to_string(a.day));
        break;
    case Kind::ClientNumber:
        os << "ClientNumber: an 882 stored posted with "
           << (a.variant == 0 ? "the number of doc#" + std::to_string(a.doc) : std::string("number 882-YYMM-9999"));
        break;
    }
}

// ---------------------------------------------------------------------------------------------------------
// The database side

std::string quote(const std::string &name) { return "\"" + name + "\""; }

// The fixture every sequence starts from: two yarns through the four stages, booked under themselves in the
// warehouse, with the demo department around them.
void installFixture(PgSession &s) {
    s.exec("insert into orvena_db3.item select (x).* from ("
           " select jsonb_populate_record(i, jsonb_build_object('kd_item', left(i.kd_item, 3) || b, "
           "        'nama_item', 'MODEL ' || b)) as x"
           " from orvena_db3.item i cross join unnest(array['17001', '17002']) b"
           " where i.kd_item in ('10.14601', '21.14601', '22.14601', '30.14601')) t");
    s.exec("insert into orvena_db3.konversi_kel_benang (kd_item30, kd_item_benang) "
           "values ('30.17001', '30.17001'), ('30.17002', '30.17002')");
    s.exec("insert into orvena_db3.konversi_item_pgd (kd_item1, kd_item2) "
           "values ('10.17001', 'BG-17001'), ('10.17002', 'BG-17002') on conflict do nothing");
    // Grey yarn issued to the softcone section long before the sequences' days, more than they wind.
    s.exec("insert into krdl02.bon_barang (no_bon, tgl, id_bag, id_sub_bag, kd_barang, qty) "
           "values ('BON-M1', current_date - 400, 'H', 'A', 'BG-17001', 100000), "
           "       ('BON-M2', current_date - 400, 'H', 'A', 'BG-17002', 100000)");
}

struct Sut {
    std::string dbName, base;
    QDate today;
    std::unique_ptr<PgSession> admin, op, sup, sup2;
    std::vector<int> ibukti;                           // per model document
    std::vector<int> tiket;                            // per model request
    std::set<std::string> lostNumbers;                 // numbers of numbered documents deleted
    std::set<std::pair<std::string, std::string>> months; // (code, YYMM) the sequence numbered in
    int steps = 0, checks = 0;
    std::map<std::string, int> tally; // step kind and answer -> how often

    std::string date(int day) const { return today.addDays(day).toString("yyyy-MM-dd").toStdString(); }
    std::string stamp(int day) const { return date(day) + " 10:00:00"; }
};

std::string conninfo(const std::string &db, const std::string &user = "") {
    std::string c = "dbname=" + db;
    if (!user.empty())
        c += " user=" + user + " password=" + user;
    return c;
}

// Saves a document header and its lines in one unit of work, as the user `s`; receipts take their number in
// it. Returns the register number, or 0 when the database refused (nothing stays).
int saveDocument(PgSession &s, const std::string &code, const std::string &tgl,
                 const std::vector<Line> &lines, const std::string &noResep, const std::string &noBukti,
                 bool postNow, std::optional<PgSession::Failure> *why = nullptr, bool keep = true) {
    const std::string table = tableOf(code);
    const bool receipt = isReceipt(code);
    s.exec("begin");
    try {
        std::string sql = "insert into orvena_db3." + table +
                          " (kd_transaksi, tgl, no_bukti, shift, grup, kd_div, status, ispost" +
                          (table == "bukti_mkl" ? ", jenis" : "") + (table == "bukti" ? ", no_resep" : "") +
                          ") values ($1, $2::timestamp, $3, '1', 'A', '310', $4, $5" +
                          (table == "bukti_mkl" ? ", 'CELUP'" : "") + (table == "bukti" ? ", $6" : "") +
                          ") returning ibukti";
        PgSession::Params p{code, tgl, noBukti.empty() ? std::nullopt : std::optional<std::string>(noBukti),
                            isReceipt(code) ? "IN" : (code[0] == '6' ? "OUT" : "MUTASI"), "0"};
        if (table == "bukti")
            p.emplace_back(noResep.empty() ? std::nullopt : std::optional<std::string>(noResep));
        const int id = std::stoi(s.scalar(sql, p));
        if (receipt) // the receipts are numbered by the server in the unit of work that saves them
            s.exec("select orvena_db3.fnomor_terima($1::integer)", {std::to_string(id)});
        for (const auto &l : lines) {
            const auto opt = [](const std::string &v) {
                return v.empty() ? std::nullopt : std::optional<std::string>(v);
            };
            if (table == "bukti4") {
                const bool issue = code[0] == '6';
                const std::string kgCol = code == "688" ? "qty9" : (issue ? "qty3" : "qty1");
                const std::string pcsCol = code == "688" ? "qty10" : (issue ? "qty8" : "qty6");
                s.exec("insert into orvena_db3.bukti_detail4 (ibukti, kd_item, keterangan, kd_sub_lokasi, "
                       "kd_sub_lokasi2, kd_warna, no_batch, rasio, kd_satuan, " +
                           kgCol + ", " + pcsCol +
                           ") values ($1::integer, $2, 'MODEL', $3, $4, $5, $6, 1.25, 'PC', $7::numeric, "
                           "$8::numeric)",
                       {std::to_string(id), l.item, l.place, opt(l.place2), l.colour, l.batch, fmt(l.kg),
                        fmt(l.pcs)});
            } else {
                const bool correction = code == "799" || code == "804" || code == "807";
                const bool handover = !correction && !(code == "791" || code == "792" || code == "793");
                const std::string kgCol = correction ? "qty4" : (handover ? "qty2" : "qty1");
                const std::string pcsCol = correction ? "qty5" : (handover ? "qty7" : "qty2");
                const std::string lineTable = table == "bukti" ? "bukti_detail" : "bukti_detail_mkl";
                s.exec("insert into orvena_db3." + lineTable +
                           " (ibukti, kd_item, keterangan, kd_sub_lokasi, kd_sub_lokasi2, kd_warna, no_batch, "
                           "rasio, " +
                           kgCol + ", " + pcsCol +
                           ") values ($1::integer, $2, 'MODEL', $3, $4, $5, $6, 1.25, $7::numeric, $8::numeric)",
                       {std::to_string(id), l.item, l.place, opt(l.place2), opt(l.colour), opt(l.batch),
                        fmt(l.kg), fmt(l.pcs)});
            }
        }
        if (postNow)
            s.exec("update orvena_db3." + table + " set ispost = '1' where ibukti = $1::integer",
                   {std::to_string(id)});
        s.exec(keep ? "commit" : "rollback");
        return id;
    } catch (const std::exception &e) {
        s.exec("rollback");
        if (why)
            *why = PgSession::Failure{"", e.what()};
        return 0;
    }
}

// ---------------------------------------------------------------------------------------------------------
// The invariants: each a query whose rows are the breaches (none when the promise holds).

struct Invariant {
    const char *name;
    std::string sql;
};

const std::vector<Invariant> &summaryChecks() {
    static const std::vector<Invariant> checks = {
        {"ledger = posted lines", R"(
with p as (select 'P'::varchar s, coalesce(array_agg(ibukti), '{}') a from orvena_db3.bukti where ispost = '1'
           union all select 'M', coalesce(array_agg(ibukti), '{}') from orvena_db3.bukti_mkl where ispost = '1'
           union all select 'G', coalesce(array_agg(ibukti), '{}') from orvena_db3.bukti4 where ispost = '1'),
     r as (select k.sumber, k.ibukti, k.ibukti_detail, k.tgl, k.kd_transaksi, k.no_nota, k.jns_koreksi,
                  k.kd_item, k.kd_lokasi, k.jns_lokasi, k.kd_sub_lokasi, coalesce(k.kd_sub_lokasi2, '') s2,
                  coalesce(k.kd_warna, '') w, coalesce(k.no_batch, '') b,
                  k.qty_in, k.qty_out, k.qty_in2, k.qty_out2
           from p cross join lateral orvena_db3.kartu_baris(p.s, p.a) k
           where k.qty_in <> 0 or k.qty_out <> 0 or k.qty_in2 <> 0 or k.qty_out2 <> 0),
     l as (select k.sumber, k.ibukti, k.ibukti_detail, k.tgl, k.kd_transaksi, k.no_nota, k.jns_koreksi,
                  k.kd_item, k.kd_lokasi, k.jns_lokasi, k.kd_sub_lokasi, coalesce(k.kd_sub_lokasi2, ''),
                  coalesce(k.kd_warna, ''), coalesce(k.no_batch, ''),
                  k.qty_in, k.qty_out, k.qty_in2, k.qty_out2
           from orvena_db3.kartu_stok k where k.sumber in ('P', 'M', 'G'))
select 'missing', * from (select * from r except all select * from l) x
union all select 'extra', * from (select * from l except all select * from r) y
limit 5)"},
        {"stok_kunci totals = ledger", R"(
select k.ikunci, k.qty_in, x.i, k.qty_out, x.o, k.qty_in2, x.i2, k.qty_out2, x.o2
from orvena_db3.stok_kunci k
full join (select ikunci, sum(qty_in) i, sum(qty_out) o, sum(qty_in2) i2, sum(qty_out2) o2
           from orvena_db3.kartu_stok where ikunci is not null group by ikunci) x using (ikunci)
where coalesce(k.qty_in, 0) <> coalesce(x.i, 0) or coalesce(k.qty_out, 0) <> coalesce(x.o, 0)
   or coalesce(k.qty_in2, 0) <> coalesce(x.i2, 0) or coalesce(k.qty_out2, 0) <> coalesce(x.o2, 0)
limit 5)"},
        {"ledger rows carry their summary key", R"(
select k.ikartu, k.kd_transaksi, k.kd_item from orvena_db3.kartu_stok k
left join orvena_db3.stok_kunci s on s.ikunci = k.ikunci
where k.sumber <> 'J' and (s.ikunci is null or s.kd_item <> coalesce(k.kd_item, '')
      or s.kd_sub_lokasi <> coalesce(k.kd_sub_lokasi, '') or s.kd_transaksi <> k.kd_transaksi
      or s.jns_koreksi <> k.jns_koreksi)
limit 5)"},
        {"stok_bulan month rows = ledger through the month", R"(
with m as (select ikunci, date_trunc('month', tgl)::date bulan from orvena_db3.kartu_stok
           where ikunci is not null group by 1, 2
           union select ikunci, bulan from orvena_db3.stok_bulan),
     c as (select m.ikunci, m.bulan, coalesce(sum(k.qty_in), 0) i, coalesce(sum(k.qty_out), 0) o,
                  coalesce(sum(k.qty_in2), 0) i2, coalesce(sum(k.qty_out2), 0) o2
           from m left join orvena_db3.kartu_stok k
                  on k.ikunci = m.ikunci and k.tgl < m.bulan + interval '1 month'
           group by 1, 2)
select c.ikunci, c.bulan, b.qty_in, c.i, b.qty_out, c.o from c
left join orvena_db3.stok_bulan b using (ikunci, bulan)
where b.ikunci is null and exists (select 1 from orvena_db3.kartu_stok k where k.ikunci = c.ikunci
                                   and date_trunc('month', k.tgl) = c.bulan)
   or b.ikunci is not null and (b.qty_in <> c.i or b.qty_out <> c.o or b.qty_in2 <> c.i2 or b.qty_out2 <> c.o2)
limit 5)"},
        {"stok_batch = ledger per colour and batch", R"(
with r as (select m.jenis, m.kd_lokasi, m.kd_sub_lokasi, m.kd_item, m.kd_warna, m.no_batch, sum(m.kg) kg,
                  sum(m.pcs) pcs
           from orvena_db3.kartu_stok x
           cross join lateral (
               select case when x.sumber in ('P', 'M') then 'P' else 'G' end as jenis, x.kd_lokasi,
                      x.kd_sub_lokasi, x.kd_item, x.kd_warna, x.no_batch, x.qty_in - x.qty_out as kg,
                      x.qty_in2 - x.qty_out2 as pcs
               union all
               select 'K', '22', null, substr(x.kd_item, 4, 5), x.kd_warna, x.no_batch, x.qty_in, x.qty_in2
               where x.kd_transaksi = '795' and x.kd_sub_lokasi = '22-10000' and x.kd_sub_lokasi2 = '21-00000'
               union all
               select 'K', '22', null, substr(x.kd_item, 4, 5), x.kd_warna, x.no_batch, -x.qty_in, -x.qty_in2
               where x.kd_transaksi = '793' and x.kd_sub_lokasi = '22-00000' and x.kd_sub_lokasi2 is null) m
           where x.sumber <> 'J' and x.kd_lokasi in (select unnest(array['21', '22', '30']))
             and exists (select 1 from orvena_db3.stok_batch z where z.kd_lokasi = x.kd_lokasi)
           group by 1, 2, 3, 4, 5, 6)
select * from orvena_db3.stok_batch b
full join r on (b.jenis, b.kd_lokasi, b.kd_item) = (r.jenis, r.kd_lokasi, r.kd_item)
          and b.kd_sub_lokasi is not distinct from r.kd_sub_lokasi
          and b.kd_warna is not distinct from r.kd_warna and b.no_batch is not distinct from r.no_batch
where coalesce(b.kg, 0) <> coalesce(r.kg, 0) or coalesce(b.pcs, 0) <> coalesce(r.pcs, 0)
limit 5)"},
        {"fsaldo of the warehouse = ledger to the day", R"(
with d as (select current_date + g as day from generate_series(-40, 30, 7) g)
select d.day, x.* from d cross join lateral (
    select f.kd_sub_lokasi, f.kd_item, f.kd_warna, f.q, l.q from
        (select kd_sub_lokasi, kd_item, kd_warna, sum(qty_in - qty_out) q, sum(qty_in2 - qty_out2) q2
         from orvena_db3.fsaldo(d.day, '30') group by 1, 2, 3) f
    full join (select kd_sub_lokasi, kd_item, coalesce(kd_warna, '') kd_warna, sum(qty_in - qty_out) q,
                      sum(qty_in2 - qty_out2) q2
               from orvena_db3.kartu_stok where kd_lokasi = '30' and sumber <> 'J' and tgl < d.day + 1
               group by 1, 2, 3) l using (kd_sub_lokasi, kd_item, kd_warna)
    where coalesce(f.q, 0) <> coalesce(l.q, 0) or coalesce(f.q2, 0) <> coalesce(l.q2, 0)) x
limit 5)"},
        {"fstok = ledger of the model's yarns to the day", R"(
with d as (select current_date + g as day from generate_series(-60, 30, 15) g),
     k as (select distinct kd_item, kd_sub_lokasi from orvena_db3.kartu_stok where kd_item like '__.1700%')
select d.day, k.kd_item, k.kd_sub_lokasi, f.kg, l.kg, f.pcs, l.pcs from d cross join k
cross join lateral orvena_db3.fstok(k.kd_item, k.kd_sub_lokasi, d.day) f
cross join lateral (select coalesce(sum(x.qty_in - x.qty_out), 0) kg, coalesce(sum(x.qty_in2 - x.qty_out2), 0) pcs
                    from orvena_db3.kartu_stok x
                    where x.kd_item = k.kd_item and x.kd_sub_lokasi = k.kd_sub_lokasi and x.tgl < d.day + 1) l
where f.kg <> l.kg or f.pcs <> l.pcs
limit 5)"},
        {"hand-over lists (795/796) = ledger per colour and batch", R"(
with d as (select current_date + g as day, s from generate_series(-60, 30, 15) g cross join unnest(array['21', '22']) s),
     f as (select d.day, d.s, x.kd_item, x.kd_warna, x.no_batch, x.kd_sub_lokasi, x.qty, x.qty2 from d
           cross join lateral orvena_db3.fstok_serah_terima(d.day, d.s, d.s, null, false, 0) x
           where x.kd_item like '__.1700%'),
     l as (select d.day, d.s, k.kd_item, k.kd_warna, k.no_batch, k.kd_sub_lokasi, sum(k.qty_in - k.qty_out) qty,
                  sum(k.qty_in2 - k.qty_out2) qty2
           from d join orvena_db3.kartu_stok k on k.kd_lokasi = d.s and k.tgl < d.day + 1
           where k.kd_item like d.s || '.1700%' and k.sumber <> 'J'
             and k.kd_sub_lokasi = any (orvena_db3.tempat_stok(d.s))
           group by 1, 2, 3, 4, 5, 6
           having sum(k.qty_in2 - k.qty_out2) <> 0) -- the lists keep the rows holding pieces
select * from f full join l using (day, s, kd_item, kd_warna, no_batch, kd_sub_lokasi)
where f.qty is distinct from l.qty or f.qty2 is distinct from l.qty2
limit 5)"},
        {"stok_gudang and stok_gudang_hari = ledger of the warehouse's stock places", R"(
with l as (select coalesce(kd_item, '') kd_item, coalesce(kd_warna, '') kd_warna,
                  coalesce(kd_sub_lokasi, '') kd_sub_lokasi, tgl::date tgl,
                  sum(qty_in) kg_in, sum(qty_out) kg_out, sum(qty_in2) pcs_in, sum(qty_out2) pcs_out
           from orvena_db3.kartu_stok where sumber <> 'J' and kd_lokasi = '30' and jns_lokasi = 'LOKASI'
           group by 1, 2, 3, 4),
     t as (select kd_item, kd_warna, kd_sub_lokasi, sum(kg_in) kg_in, sum(kg_out) kg_out, sum(pcs_in) pcs_in,
                  sum(pcs_out) pcs_out from l group by 1, 2, 3)
select 'day', l.kd_item, l.kd_warna, l.kd_sub_lokasi, l.tgl from orvena_db3.stok_gudang_hari h
full join l using (kd_item, kd_warna, kd_sub_lokasi, tgl)
where coalesce(h.kg_in - h.kg_out, 0) <> coalesce(l.kg_in - l.kg_out, 0)
   or coalesce(h.pcs_in - h.pcs_out, 0) <> coalesce(l.pcs_in - l.pcs_out, 0)
union all
select 'total', t.kd_item, t.kd_warna, t.kd_sub_lokasi, null from orvena_db3.stok_gudang g
full join t using (kd_item, kd_warna, kd_sub_lokasi)
where coalesce(g.kg_in - g.kg_out, 0) <> coalesce(t.kg_in - t.kg_out, 0)
   or coalesce(g.pcs_in - g.pcs_out, 0) <> coalesce(t.pcs_in - t.pcs_out, 0)
limit 5)"},
        {"each hand-over received once by a posted receipt", R"(
select d.no_batch, count(distinct h.ibukti) from orvena_db3.bukti_detail4 d
join orvena_db3.bukti4 h on h.ibukti = d.ibukti
where h.kd_transaksi = '881' and h.ispost = '1' and d.kd_item like '30.1700%'
group by d.no_batch having count(distinct h.ibukti) > 1)"},
        {"numbers unique across families", R"(
select no_nota, count(*) from (
    select no_nota from orvena_db3.bukti union all select no_nota from orvena_db3.bukti_mkl
    union all select no_nota from orvena_db3.bukti4 union all select no_nota from orvena_db3.bukti2) n
where no_nota is not null group by 1 having count(*) > 1)"},
        {"numbers name their code and month", R"(
select kd_transaksi, tgl, no_nota from (
    select kd_transaksi, tgl, no_nota from orvena_db3.bukti union all
    select kd_transaksi, tgl, no_nota from orvena_db3.bukti_mkl union all
    select kd_transaksi, tgl, no_nota from orvena_db3.bukti4) n
where no_nota is not null and tgl > current_date - 200
  and no_nota !~ ('^' || kd_transaksi || '-' || to_char(tgl, 'YYMM') || '-[0-9]{4,}$')
limit 5)"},
    };
    return checks;
}

std::string render(const std::vector<PgSession::Row> &rows) {
    std::string out;
    for (const auto &r : rows) {
        out += "  ";
        for (const auto &c : r)
            out += c + " | ";
        out += "\n";
    }
    return out;
}

// Every invariant after a step; the first breach fails the sequence.
void checkInvariants(Sut &sut, const Model &m) {
    PgSession &s = *sut.admin;
    for (const auto &inv : summaryChecks()) {
        const auto rows = s.rows(inv.sql);
        ++sut.checks;
        if (!rows.empty())
            RC_FAIL(std::string("invariant broken: ") + inv.name + "\n" + render(rows));
    }

    // Which documents are posted, and that each exists as the model says.
    for (size_t i = 0; i < m.docs.size(); ++i) {
        const Doc &d = m.docs[i];
        const std::string got = s.scalar("select ispost from orvena_db3." + d.table + " where ibukti = $1::integer",
                                         {std::to_string(sut.ibukti[i])});
        const std::string want = d.state == State::Deleted ? "" : (d.state == State::Posted ? "1" : "0");
        ++sut.checks;
        if (got != want)
            RC_FAIL("doc#" + std::to_string(i) + " (" + d.code + ") posted flag '" + got + "', model '" + want + "'");
    }

    // Numbers gapless per code and month: the numbers held by documents and those of deleted documents.
    for (const auto &[code, yymm] : sut.months) {
        const auto rows = s.rows(
            "select substr(no_nota, 10)::integer from (select no_nota from orvena_db3.bukti union all "
            "select no_nota from orvena_db3.bukti_mkl union all select no_nota from orvena_db3.bukti4) n "
            "where no_nota like $1 || '-' || $2 || '-%' and no_nota ~ '^[0-9]{3}-[0-9]{4}-[0-9]+$'",
            {code, yymm});
        std::vector<int> held;
        for (const auto &r : rows)
            held.push_back(std::stoi(r[0]));
        for (const auto &lost : sut.lostNumbers)
            if (lost.rfind(code + "-" + yymm + "-", 0) == 0)
                held.push_back(std::stoi(lost.substr(9)));
        std::sort(held.begin(), held.end());
        ++sut.checks;
        for (size_t k = 0; k < held.size(); ++k)
            if (held[k] != int(k) + 1)
                RC_FAIL("numbers of " + code + "-" + yymm + " not 1.." + std::to_string(held.size()) +
                        " (position " + std::to_string(k + 1) + " holds " + std::to_string(held[k]) + ")");
    }

    // The warehouse on every day: the ledger's balances per place, item and colour equal the model's, and
    // none where a check promised it is below nothing.
    {
        const auto rows = s.rows(
            "with k as (select kd_sub_lokasi, kd_item, kd_warna, tgl::date - current_date d, "
            "                  sum(qty_in - qty_out) kg, sum(qty_in2 - qty_out2) pcs "
            "           from orvena_db3.kartu_stok where kd_lokasi = '30' and kd_item like '30.1700%' "
            "           group by 1, 2, 3, 4) "
            "select kd_sub_lokasi, kd_item, kd_warna, d, sum(kg) over w, sum(pcs) over w from k "
            "window w as (partition by kd_sub_lokasi, kd_item, kd_warna order by d)");
        std::map<Key, std::map<int, std::pair<double, double>>> db;
        for (const auto &r : rows)
            db[{r[0], r[1], r[2]}][std::stoi(r[3])] = {num(r[4]), num(r[5])};
        std::set<int> days;
        for (const auto &mv : allMoves(m))
            days.insert(mv.day);
        for (const auto &[k, series] : db)
            for (const auto &[day, v] : series)
                days.insert(day);
        for (int day : days) {
            const auto want = balances(m, day);
            std::map<Key, std::pair<double, double>> got;
            for (const auto &[k, series] : db) {
                auto it = series.upper_bound(day);
                if (it != series.begin())
                    got[k] = std::prev(it)->second;
            }
            std::set<Key> keys;
            for (auto &[k, v] : want)
                keys.insert(k);
            for (auto &[k, v] : got)
                keys.insert(k);
            for (const auto &k : keys) {
                const auto w = want.count(k) ? want.at(k) : std::pair<double, double>{0, 0};
                const auto g = got.count(k) ? got.at(k) : std::pair<double, double>{0, 0};
                ++sut.checks;
                if (std::fabs(w.first - g.first) > 5e-5 || std::fabs(w.second - g.second) > 5e-5)
                    RC_FAIL("warehouse " + k.place + " " + k.item + " " + k.colour + " at day " +
                            std::to_string(day) + ": ledger " + fmt(g.first) + " kg / " + fmt(g.second) +
                            " pcs, model " + fmt(w.first) + " / " + fmt(w.second));
                if (!m.unpromised.count(k) && (r4(g.first) < 0 || r4(g.second) < 0) &&
                    !m.unpromisedTotals.count({k.item, k.colour}))
                    RC_FAIL("warehouse " + k.place + " " + k.item + " " + k.colour + " below nothing at day " +
                            std::to_string(day) + ": " + fmt(g.first) + " kg / " + fmt(g.second) + " pcs");
            }
        }
    }

    // The issue screens' stock list at a few days equals the model.
    for (int day : {-20, 0, 20}) {
        const auto rows = s.rows("select kd_item, kd_warna, kd_sub_lokasi, qty, qty2 "
                                 "from orvena_db3.flist_stok_keluar($1::date, '30', '30', '', '') "
                                 "where kd_item like '30.1700%'",
                                 {sut.date(day)});
        std::map<Key, std::pair<double, double>> got;
        for (const auto &r : rows)
            got[{r[2], r[0], r[1]}] = {num(r[3]), num(r[4])};
        auto want = balances(m, day);
        std::erase_if(want, [](const auto &kv) { return kv.second.first == 0 && kv.second.second == 0; });
        ++sut.checks;
        bool equal = got.size() == want.size();
        for (const auto &[k, v] : want)
            equal = equal && got.count(k) && std::fabs(got[k].first - v.first) < 5e-5 &&
                    std::fabs(got[k].second - v.second) < 5e-5;
        if (!equal)
            RC_FAIL("flist_stok_keluar at day " + std::to_string(day) + " differs from the model:\n" + render(rows));
    }

    // "Info Mutasi Stok 2" per item and per colour over a period: the opening is the model's stock of the
    // warehouse's places at the end of the day before its start, the opening with what came in and went out
    // its stock at the end of the period's last day. (The colour shows by its name; every document is dated
    // 10:00, before the per-colour period's last second.)
    struct Period {
        int from, to;
        bool perColour;
    };
    for (const Period &p : {Period{-45, 0, false}, Period{-5, 30, false}, Period{-45, 30, true}}) {
        const auto rows = s.rows(
            "select f.kd_item, case when $3::boolean then coalesce(w.kd_warna, f.warna) else '' end, f.awal1, "
            "       f.awal2, f.awal1 + f.masuk1 - f.keluar1, f.awal2 + f.masuk2 - f.keluar2 "
            "from orvena_db3.finfo_mutasigw($1::date, $2::date, '30', 1, $3::boolean) f "
            "left join orvena_db3.warna_baru w on w.warna = f.warna and w.kd_warna in ('A01', 'B02') "
            "where f.kd_item like '30.1700%'",
            {sut.date(p.from), sut.date(p.to), p.perColour ? "true" : "false"});
        using Figures = std::array<double, 4>; // opening kg, pcs, closing kg, pcs
        std::map<std::pair<std::string, std::string>, Figures> want, got;
        for (const auto &[column, day] : {std::pair{0, p.from - 1}, std::pair{2, p.to}})
            for (const auto &[k, v] : balances(m, day)) {
                Figures &f = want[{k.item, p.perColour ? k.colour : ""}];
                f[column] += v.first;
                f[column + 1] += v.second;
            }
        for (const auto &r : rows)
            got[{r[0], r[1]}] = {num(r[2]), num(r[3]), num(r[4]), num(r[5])};
        const auto nothing = [](const auto &kv) {
            return std::all_of(kv.second.begin(), kv.second.end(), [](double v) { return r4(v) == 0; });
        };
        std::erase_if(want, nothing);
        std::erase_if(got, nothing);
        ++sut.checks;
        bool equal = got.size() == want.size();
        for (const auto &[k, v] : want)
            for (int i = 0; i < 4; ++i)
                equal = equal && got.count(k) && std::fabs(got[k][i] - v[i]) < 5e-5;
        if (!equal)
            RC_FAIL("Info Mutasi Stok 2 " + std::string(p.perColour ? "per colour" : "per item") + " from day " +
                    std::to_string(p.from) + " to " + std::to_string(p.to) + " differs from the model:\n" +
                    render(rows));
    }

    // The 681 list over the session's fill, per item, colour and stock place.
    for (int day : {0, 20}) {
        s.exec("call orvena_db3.proc_temp_lookup_gw($1::date, $1::date)", {sut.date(day)});
        const auto rows = s.rows("select kd_item, kd_warna, kd_sub_lokasi, qty from orvena_db3.flist_stok_681('', '') "
                                 "where kd_item like '30.1700%'");
        std::map<Key, double> want;
        for (const auto &[k, v] : balances(m, day))
            if (r4(v.first) != 0)
                want[k] = v.first;
        std::map<Key, double> got;
        for (const auto &r : rows)
            got[{r[2], r[0], r[1]}] = num(r[3]);
        ++sut.checks;
        bool equal = got.size() == want.size();
        for (const auto &[k, v] : want)
            equal = equal && got.count(k) && std::fabs(got[k] - v) < 5e-5;
        if (!equal)
            RC_FAIL("flist_stok_681 at day " + std::to_string(day) + " differs from the model:\n" + render(rows));
    }
}

// ---------------------------------------------------------------------------------------------------------
// Running a step on the database

std::string numberOf(Sut &sut, const Model &m, int doc) {
    return sut.admin->scalar("select no_nota from orvena_db3." + m.docs[doc].table + " where ibukti = $1::integer",
                             {std::to_string(sut.ibukti[doc])});
}

void noteMonth(Sut &sut, const std::string &code, int day) {
    sut.months.insert({code, sut.today.addDays(day).toString("yyMM").toStdString()});
}

void runAction(const Model &m, Sut &sut, const Action &a) {
    ++sut.steps;
    const Expect e = expect(m, a);
    std::ostringstream what;
    describe(what, a);
    const auto outcome = [&](bool accepted, const std::string &detail = "") {
        ++sut.tally[what.str().substr(0, what.str().find(' ')) + (accepted ? " accepted" : " refused")];
        if (accepted != e.accepted)
            RC_FAIL(what.str() + ": database " + (accepted ? "accepted" : "refused") + ", model expected " +
                    (e.accepted ? "acceptance" : "refusal") + (detail.empty() ? "" : " (" + detail + ")"));
    };

    if ((a.kind == Kind::Issue && a.now && backdated(m, warehouseDoc(a))) ||
        (a.kind == Kind::Post && m.docs[a.doc].code[0] == '6' && backdated(m, m.docs[a.doc])))
        ++sut.tally[std::string("(backdated issue posting, model ") + (e.accepted ? "accepts)" : "refuses)")];
    switch (a.kind) {
    case Kind::Produce: {
        const std::string batch = a.code == "796" ? "H" + std::to_string(m.batches + 1) : "B1";
        const Line l = productionLine(a.code, a.base, a.colour, batch, a.kg, a.pcs);
        std::string kind = a.code == "799" ? "KOREKSI2_IN" : (a.code == "804" || a.code == "807" ? "KOREKSI2" : "");
        std::optional<PgSession::Failure> why;
        if (a.code == "796") {
            const int c = saveDocument(*sut.op, "807", sut.stamp(a.day),
                                       {productionLine("807", a.base, a.colour, batch, a.kg, a.pcs)}, "KOREKSI2", "",
                                       true, &why);
            outcome(c != 0, why ? why->message : "");
            if (!c)
                break;
            sut.ibukti.push_back(c);
            noteMonth(sut, "807", a.day);
        }
        const int id = saveDocument(*sut.op, a.code, sut.stamp(a.day), {l}, kind, "", a.now, &why);
        outcome(id != 0, why ? why->message : "");
        if (id) {
            sut.ibukti.push_back(id);
            if (a.now)
                noteMonth(sut, a.code, a.day);
        }
        break;
    }
    case Kind::Receipt:
    case Kind::Issue: {
        std::optional<PgSession::Failure> why;
        const int id = saveDocument(*sut.op, a.code, sut.stamp(a.day), warehouseDoc(a).lines, "", "", a.now, &why);
        outcome(id != 0, why ? why->message : "");
        if (id) {
            sut.ibukti.push_back(id);
            if (a.kind == Kind::Receipt || a.now)
                noteMonth(sut, a.code, a.day);
        }
        break;
    }
    case Kind::Receive796: {
        const std::string number = numberOf(sut, m, a.doc);
        std::optional<PgSession::Failure> why;
        const int id = saveDocument(*sut.op, "881", sut.stamp(a.day), {}, "", number, false, &why);
        outcome(id != 0, why ? why->message : "");
        if (!id)
            break;
        sut.ibukti.push_back(id);
        noteMonth(sut, "881", a.day);
        const auto r = sut.op->rows("select hasil from orvena_db3.fambil_terima($1::integer)", {std::to_string(id)});
        if (r.empty() || r[0][0] != e.fetch)
            RC_FAIL(what.str() + ": fetch gave " + (r.empty() ? "nothing" : r[0][0]) + ", model " + e.fetch);
        break;
    }
    case Kind::Refetch: {
        const std::string number = numberOf(sut, m, a.doc2);
        const auto f = sut.op->attempt("update orvena_db3.bukti4 set no_bukti = $2 where ibukti = $1::integer",
                                       {std::to_string(sut.ibukti[a.doc]), number});
        outcome(!f, f ? f->message : "");
        if (f)
            break;
        const auto r =
            sut.op->rows("select hasil from orvena_db3.fambil_terima($1::integer)", {std::to_string(sut.ibukti[a.doc])});
        if (r.empty() || r[0][0] != e.fetch)
            RC_FAIL(what.str() + ": fetch gave " + (r.empty() ? "nothing" : r[0][0]) + ", model " + e.fetch);
        break;
    }
    case Kind::Post: {
        const Doc &d = m.docs[a.doc];
        const auto f = sut.op->attempt("update orvena_db3." + d.table + " set ispost = '1' where ibukti = $1::integer",
                                       {std::to_string(sut.ibukti[a.doc])});
        if (!f)
            noteMonth(sut, d.code, d.day);
        outcome(!f, f ? f->message : "");
        break;
    }
    case Kind::Delete: {
        const Doc &d = m.docs[a.doc];
        const std::string number = numberOf(sut, m, a.doc);
        const auto f = sut.op->attempt("delete from orvena_db3." + d.table + " where ibukti = $1::integer",
                                       {std::to_string(sut.ibukti[a.doc])});
        outcome(!f, f ? f->message : "");
        if (!f && !number.empty())
            sut.lostNumbers.insert(number);
        break;
    }
    case Kind::Unpost: {
        const auto f = sut.sup->attempt("call orvena_db3.unpost($1)", {numberOf(sut, m, a.doc)});
        outcome(!f, f ? f->message : "");
        break;
    }
    case Kind::Request: {
        const auto t = sut.op->scalar(
            "insert into orvena_db3.permintaan_unpost (kd_transaksi, no_nota, alasan, status, jenis) "
            "values ($1, $2, 'SALAH INPUT', 'BARU', 'UNPOST') returning no_tiket",
            {m.docs[a.doc].code, numberOf(sut, m, a.doc)});
        sut.tiket.push_back(std::stoi(t));
        break;
    }
    case Kind::Release: {
        const auto f = sut.sup->attempt(
            "update orvena_db3.permintaan_unpost set status = 'OK', pesan_admin = 'OK' where no_tiket = $1::integer",
            {std::to_string(sut.tiket[a.doc])});
        outcome(!f, f ? f->message : "");
        break;
    }
    case Kind::Lock: {
        const auto f = sut.sup->attempt("update orvena_db3.tutup_buku set transaksi = $1::timestamp",
                                        {sut.date(a.day) + " 23:59:59"});
        outcome(!f, f ? f->message : "");
        break;
    }
    case Kind::YearStart: {
        const std::string year = std::to_string(a.year);
        if (a.now) {
            sut.sup->send("call orvena_db3.proc_saldo_awal_tahun(" + year + ", 'GW')");
            sut.sup2->send("call orvena_db3.proc_saldo_awal_tahun(" + year + ", 'GW')");
            const auto f1 = sut.sup->finish();
            const auto f2 = sut.sup2->finish();
            if (f1 && f2)
                RC_FAIL(what.str() + ": both refused: " + f1->message);
        } else {
            const auto f = sut.sup->attempt("call orvena_db3.proc_saldo_awal_tahun($1::integer, 'GW')", {year});
            outcome(!f, f ? f->message : "");
        }
        // The year's balances of the model's yarns: the stock at the end of the year before, per item and
        // colour over the stock places, once each.
        const int lastDay = int(sut.today.daysTo(QDate(a.year - 1, 12, 31)));
        std::map<std::pair<std::string, std::string>, double> want;
        for (const auto &[k, v] : balances(m, lastDay))
            want[{k.item, k.colour}] += v.first;
        std::erase_if(want, [](const auto &kv) { return r4(kv.second) == 0; });
        const auto rows = sut.admin->rows("select kd_item, kd_warna, b00 from orvena_db3.item_saldo_gw "
                                          "where tahun = $1::integer and kd_item like '30.1700%'",
                                          {year});
        std::map<std::pair<std::string, std::string>, double> got;
        for (const auto &r : rows) {
            if (got.count({r[0], r[1]}))
                RC_FAIL(what.str() + ": item_saldo_gw holds " + r[0] + " " + r[1] + " twice\n" + render(rows));
            got[{r[0], r[1]}] = num(r[2]);
        }
        bool equal = got.size() == want.size();
        for (const auto &[k, v] : want)
            equal = equal && got.count(k) && std::fabs(got[k] - v) < 5e-5;
        if (!equal)
            RC_FAIL(what.str() + ": item_saldo_gw differs from the model\n" + render(rows));
        break;
    }
    case Kind::Hostile: {
        static const std::vector<std::string> statements = {
            "call orvena_db3.unpost('791-0000-0001')",
            "update orvena_db3.tutup_buku set transaksi = '2000-01-01'",
            "update orvena_db3.permintaan_unpost set status = 'OK'",
            "call orvena_db3.proc_saldo_awal_tahun(2027, 'GW')",
            "delete from orvena_db3.kartu_stok",
            "update orvena_db3.stok_kunci set qty_in = qty_in + 1",
        };
        const auto f = sut.op->attempt(statements[a.variant % statements.size()]);
        outcome(!f);
        break;
    }
    case Kind::Odd:
    case Kind::ClientNumber: {
        // Tried inside a unit of work that is rolled back whatever happens: only the answer counts.
        PgSession &s = *sut.op;
        bool accepted = false;
        std::string detail;
        if (a.kind == Kind::Odd) {
            Line l;
            l.item = item(a.code[0] == '7' ? "22" : "30", a.base);
            l.colour = kColours[a.colour];
            l.batch = "ODD";
            l.kg = a.kg;
            l.pcs = a.pcs;
            if (a.code == "796") {
                l.place = "22-00000";
                l.place2 = "22-10000";
            } else if (a.code[0] == '8') {
                l.place = kPlaces[a.place];
            } else {
                l.place = "30-10000";
                l.place2 = kPlaces[a.place];
            }
            std::optional<PgSession::Failure> why;
            // Saved and posted as the screens do, in a unit of work that is then undone: only the answer counts.
            const int id = saveDocument(s, a.code, a.variant == 1 ? "2999-12-31 10:00:00" : sut.stamp(a.day),
                                        {l}, "", "", true, &why, false);
            accepted = id != 0;
            detail = why ? why->message : "";
        } else {
            // variant 0: an existing number of another family; 1: a number beyond the counter.
            std::string number;
            if (a.variant == 0 && a.doc >= 0)
                number = numberOf(sut, m, a.doc);
            if (number.empty())
                number = "882-" + sut.today.toString("yyMM").toStdString() + "-9999";
            s.exec("begin");
            const auto f = s.attempt("insert into orvena_db3.bukti4 (kd_transaksi, tgl, shift, grup, kd_div, status, "
                                     "ispost, no_nota) values ('882', $1::timestamp, '1', 'A', '310', 'IN', '1', $2) "
                                     "returning ibukti",
                                     {sut.stamp(0), number});
            if (!f) {
                const std::string stored = s.scalar(
                    "select no_nota from orvena_db3.bukti4 where ibukti = (select max(ibukti) from orvena_db3.bukti4)");
                accepted = stored == number;
                detail = "stored " + stored;
            }
            s.exec("rollback");
        }
        outcome(accepted, detail);
        break;
    }
    }
}

// ---------------------------------------------------------------------------------------------------------
// Generating steps from the model

std::vector<int> docsWhere(const Model &m, const std::function<bool(const Doc &)> &f) {
    std::vector<int> out;
    for (size_t i = 0; i < m.docs.size(); ++i)
        if (f(m.docs[i]))
            out.push_back(int(i));
    return out;
}

// Preconditions are written RC_PRE((...)): the inner parentheses keep "&&" short-circuiting (RapidCheck
// otherwise takes the expression apart and evaluates every operand).

// A value anywhere in [lo, hi), whatever the size RapidCheck is at (its ranges grow with the size); shrinking
// still goes towards lo.
int any(int lo, int hi) { return *rc::gen::resize(100, rc::gen::inRange(lo, hi)); }

template <typename T>
T oneOf(const std::vector<T> &v) {
    return v[any(0, int(v.size()))];
}

double quantity() { return double(any(1, 400)) / 4.0; }

Action generate(const Model &m) {
    using namespace rc;
    std::vector<std::pair<int, Kind>> weights = {
        {5, Kind::Produce}, {6, Kind::Receipt},    {5, Kind::Receive796}, {4, Kind::Refetch},
        {7, Kind::Issue},   {9, Kind::Post},       {2, Kind::Delete},     {2, Kind::Unpost},
        {2, Kind::Request}, {2, Kind::Release},    {1, Kind::Lock},       {1, Kind::YearStart},
        {1, Kind::Hostile}, {1, Kind::Odd},        {1, Kind::ClientNumber}};
    int total = 0;
    for (auto &[w, k] : weights)
        total += w;
    int pick = any(0, total);
    Kind kind = Kind::Produce;
    for (auto &[w, k] : weights) {
        if (pick < w) {
            kind = k;
            break;
        }
        pick -= w;
    }
    Action a;
    a.kind = kind;
    a.base = any(0, int(kBases.size()));
    a.colour = any(0, int(kColours.size()));
    a.place = any(0, int(kPlaces.size()));
    a.day = any(-60, 26);
    const auto anyDoc = [&](const std::function<bool(const Doc &)> &f) {
        const auto v = docsWhere(m, f);
        RC_PRE((!v.empty()));
        return oneOf(v);
    };
    switch (kind) {
    case Kind::Produce:
        // One production document in three is a hand-over to the warehouse, for its receipts to fetch.
        a.code = any(0, 3) == 0 ? "796" : oneOf(kProductionCodes);
        a.kg = quantity();
        a.pcs = std::round(a.kg / kRatio);
        a.now = any(0, 4) != 0;
        if (a.code == "796")
            a.now = true;
        break;
    case Kind::Receipt:
        a.code = oneOf<std::string>({"882", "883", "884", "885", "886"});
        a.kg = quantity() * 4;
        a.pcs = std::round(a.kg / kRatio);
        break;
    case Kind::Receive796:
        a.doc = anyDoc([](const Doc &d) { return d.code == "796" && d.state != State::Deleted; });
        break;
    case Kind::Refetch:
        a.doc = anyDoc([](const Doc &d) { return d.code == "881" && d.state != State::Deleted; });
        a.doc2 = anyDoc([](const Doc &d) { return d.code == "796" && d.state != State::Deleted; });
        if (!runs(Rule::RefusedFetchClaim)) {
            // A refused re-fetch of a receipt holding lines is the step the claim rule is about.
            const Doc &r = m.docs[a.doc];
            RC_PRE((!(r.source >= 0 && fetchOutcome(m, a.doc, a.doc2) != "OK" && r.state == State::Open)));
        }
        break;
    case Kind::Issue:
        a.code = oneOf<std::string>({"681", "682", "683", "684", "685", "686", "688", "689"});
        a.kg = quantity();
        a.pcs = std::round(a.kg / kRatio);
        a.day = any(-30, 26);
        a.now = any(0, 2) == 1;
        if (any(0, 5) < 3) {
            // As a clerk picks from the stock list of the day: a row holding stock, a share of what it holds.
            std::vector<std::pair<Key, std::pair<double, double>>> held;
            for (const auto &[k, v] : balances(m, a.day))
                if (v.first > 0 && v.second > 0)
                    held.push_back({k, v});
            if (!held.empty()) {
                const auto &[k, v] = held[any(0, int(held.size()))];
                a.base = k.item == item("30", 0) ? 0 : 1;
                a.colour = k.colour == kColours[0] ? 0 : 1;
                a.place = k.place == kPlaces[0] ? 0 : 1;
                const int share = any(1, 5);
                a.kg = r4(v.first * share / 4);
                a.pcs = std::round(v.second * share / 4);
            }
        }
        if (a.now && !runs(Rule::BackdatedIssue))
            RC_PRE((!backdated(m, warehouseDoc(a))));
        break;
    case Kind::Post:
        a.doc = anyDoc([](const Doc &d) { return d.state == State::Open; });
        if (!runs(Rule::BackdatedIssue) && m.docs[a.doc].code[0] == '6')
            RC_PRE((!backdated(m, m.docs[a.doc])));
        break;
    case Kind::Delete:
        a.doc = anyDoc([](const Doc &d) { return d.state != State::Deleted; });
        break;
    case Kind::Unpost:
    case Kind::Request:
        // Production documents other than the hand-over 796 are left out: unposting them depends on what later
        // stages took, which this model does not follow.
        a.doc = anyDoc([](const Doc &d) {
            return d.state != State::Deleted && d.numbered && (d.table == "bukti4" || d.code == "796");
        });
        break;
    case Kind::Release:
        RC_PRE((!m.requests.empty()));
        a.doc = any(0, int(m.requests.size()));
        RC_PRE((m.docs[m.requests[a.doc].doc].state != State::Deleted));
        break;
    case Kind::Lock:
        a.day = any(-75, -40);
        break;
    case Kind::YearStart:
        a.year = QDate::currentDate().year() + any(0, 2);
        a.now = runs(Rule::ConcurrentYearStart) && any(0, 2) == 1;
        break;
    case Kind::Hostile:
        a.variant = any(0, 6);
        break;
    case Kind::Odd: {
        // 0: NaN, 2: negative, 3: huge (beyond the columns), 1: a date centuries ahead.
        a.variant = any(0, 4);
        RC_PRE((a.variant == 3 || runs(a.variant == 1 ? Rule::ImplausibleDate : Rule::OddQuantity)));
        a.code = oneOf<std::string>({"882", "682", "796"});
        a.day = any(-10, 10);
        a.kg = a.variant == 0 ? std::nan("") : a.variant == 2 ? -quantity() : a.variant == 3 ? 1e15 : quantity();
        a.pcs = a.variant == 3 ? 1 : 4;
        break;
    }
    case Kind::ClientNumber:
        RC_PRE((runs(Rule::ClientNumber)));
        a.variant = any(0, 2);
        if (a.variant == 0)
            a.doc = anyDoc([](const Doc &d) { return d.state != State::Deleted && d.numbered && d.table == "bukti"; });
        break;
    }
    return a;
}

struct Step : rc::state::Command<Model, Sut> {
    Action a;
    explicit Step(const Model &m) : a(generate(m)) {}
    void checkPreconditions(const Model &m) const override {
        // A shrunk sequence may have lost what the step refers to.
        const auto docOk = [&](int i) { return i >= 0 && i < int(m.docs.size()); };
        switch (a.kind) {
        case Kind::Receive796:
        case Kind::Post:
        case Kind::Delete:
        case Kind::Unpost:
        case Kind::Request:
            RC_PRE((docOk(a.doc)));
            if (a.kind == Kind::Post) {
                RC_PRE((m.docs[a.doc].state == State::Open));
                if (!runs(Rule::BackdatedIssue) && m.docs[a.doc].code[0] == '6')
                    RC_PRE((!backdated(m, m.docs[a.doc])));
            }
            if (a.kind == Kind::Unpost || a.kind == Kind::Request)
                RC_PRE((m.docs[a.doc].numbered && m.docs[a.doc].state != State::Deleted &&
                        (m.docs[a.doc].table == "bukti4" || m.docs[a.doc].code == "796")));
            if (a.kind == Kind::Receive796)
                RC_PRE((m.docs[a.doc].code == "796" && m.docs[a.doc].state != State::Deleted));
            if (a.kind == Kind::Delete)
                RC_PRE((m.docs[a.doc].state != State::Deleted));
            break;
        case Kind::Refetch:
            RC_PRE((docOk(a.doc) && docOk(a.doc2) && m.docs[a.doc].code == "881" && m.docs[a.doc2].code == "796"));
            RC_PRE((m.docs[a.doc].state != State::Deleted && m.docs[a.doc2].state != State::Deleted));
            if (!runs(Rule::RefusedFetchClaim))
                RC_PRE((!(m.docs[a.doc].source >= 0 && fetchOutcome(m, a.doc, a.doc2) != "OK" &&
                         m.docs[a.doc].state == State::Open)));
            break;
        case Kind::Release:
            RC_PRE((a.doc >= 0 && a.doc < int(m.requests.size())));
            RC_PRE((m.docs[m.requests[a.doc].doc].state != State::Deleted));
            break;
        case Kind::ClientNumber:
            if (a.variant == 0)
                RC_PRE((docOk(a.doc) && m.docs[a.doc].numbered && m.docs[a.doc].state != State::Deleted &&
                       m.docs[a.doc].table == "bukti"));
            break;
        case Kind::Issue:
            if (a.now && !runs(Rule::BackdatedIssue))
                RC_PRE((!backdated(m, warehouseDoc(a))));
            break;
        default:
            break;
        }
    }
    void apply(Model &m) const override { applyAction(m, a); }
    void run(const Model &m, Sut &sut) const override {
        runAction(m, sut, a);
        Model after = m;
        applyAction(after, a);
        checkInvariants(sut, after);
    }
    void show(std::ostream &os) const override { describe(os, a); }
};

// One fresh database per sequence, copied from a base that holds the demo department and the model's yarns.
class ModelDatabase {
public:
    ModelDatabase() {
        PgSession server("dbname=postgres");
        const char *t = std::getenv("ZOROVERE_TEST_TEMPLATE");
        server.exec("drop database if exists " + quote(kBase) + " with (force)");
        server.exec("create database " + quote(kBase) + " template " + quote(t && *t ? t : "zorovere_template"));
        PgSession base(conninfo(kBase));
        installFixture(base);
    }
    ~ModelDatabase() {
        try {
            PgSession server("dbname=postgres");
            server.exec("drop database if exists " + quote(kBase) + " with (force)");
            server.exec("drop database if exists " + quote(kCase) + " with (force)");
        } catch (...) {
        }
    }
    void fresh(Sut &sut) {
        sut.admin.reset();
        sut.op.reset();
        sut.sup.reset();
        sut.sup2.reset();
        PgSession server("dbname=postgres");
        server.exec("drop database if exists " + quote(kCase) + " with (force)");
        server.exec("create database " + quote(kCase) + " template " + quote(kBase));
        sut.dbName = kCase;
        sut.admin = std::make_unique<PgSession>(conninfo(kCase));
        sut.op = std::make_unique<PgSession>(conninfo(kCase, "operator"));
        sut.sup = std::make_unique<PgSession>(conninfo(kCase, "supervisor"));
        sut.sup2 = std::make_unique<PgSession>(conninfo(kCase, "supervisor"));
        sut.today = QDate::fromString(QString::fromStdString(sut.admin->scalar("select current_date::text")),
                                      "yyyy-MM-dd");
    }
    static constexpr const char *kBase = "test_db_model_base";
    static constexpr const char *kCase = "test_db_model_case";
};

Model initialModel(Sut &sut) {
    Model m;
    const std::string lock = sut.admin->scalar("select transaksi::date::text from orvena_db3.tutup_buku");
    m.lockDay = lock.empty() ? -100000
                             : int(sut.today.daysTo(QDate::fromString(QString::fromStdString(lock), "yyyy-MM-dd")));
    return m;
}

struct Totals {
    long sequences = 0, steps = 0, checks = 0;
    std::map<std::string, long> tally;
};

} // namespace

TEST(Model, DepartmentKeepsItsPromises) {
    // Short run unless told otherwise; RC_PARAMS set by the caller wins. The short run of the normal test run
    // keeps one seed, so that its answer does not change from run to run; the long run draws a new one.
    if (!std::getenv("RC_PARAMS"))
        setenv("RC_PARAMS", longRun() ? "max_success=40 max_size=120" : "max_success=8 max_size=60 seed=20261213",
               1);
    std::string excluded;
    for (Rule r : kNotYetHolding)
        if (!runs(r))
            excluded += std::string(excluded.empty() ? "" : ", ") + ruleName(r);
    std::cout << "Model: steps of these rules left out: " << (excluded.empty() ? "none" : excluded) << std::endl;

    ModelDatabase db;
    Totals totals;
    rc::detail::checkGTest([&]() {
        Sut sut;
        db.fresh(sut);
        const Model m0 = initialModel(sut);
        rc::state::check(m0, sut, rc::state::gen::execOneOfWithArgs<Step>());
        ++totals.sequences;
        totals.steps += sut.steps;
        totals.checks += sut.checks;
        for (const auto &[k, v] : sut.tally)
            totals.tally[k] += v;
    });
    std::cout << "Model: " << totals.sequences << " sequences, " << totals.steps << " steps, " << totals.checks
              << " invariant checks" << std::endl;
    for (const auto &[k, v] : totals.tally)
        std::cout << "  " << k << ": " << v << std::endl;
}
