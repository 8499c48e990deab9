// The department, driven at random and checked against a small model of what it should hold.
//
// A sequence of what clerks (operator), supervisors, the purchasing warehouse and a careless or hostile login
// do is sent through the statements the screens send: production documents of every stage (results, hand-overs,
// corrections of every kind), toll and jet-dyeing documents, grey-yarn issue notes written and withdrawn,
// warehouse receipts, issues and dyeing orders saved, posted, fetched, re-fetched, deleted, unposted directly
// and through requests, codes changed after saving, places changed in the locations master, lock-date moves,
// year starts, odd values. Beside the database a model keeps the documents, their posted state and every
// balance the department guards: the coloured-yarn warehouse per place, item and colour; the softcone results
// (A), the grey yarn in process (G, with the issue notes), the dyeing and drying supplies (C, K) and the stock
// places of the dyeing and drying stages (L); the jet-dyeing order and result balances. It predicts what the
// database must accept or refuse. After every step the promises are checked: the database did what the model
// predicted; no guarded balance goes below nothing on any day; a hand-over is received once; numbers are
// unique and gapless per code and month; the ledger is the posted lines; every summary is what it summarises;
// the balances, the stock lists and the period fills (both "Info Mutasi Stok" fills, "Info Mutasi Stok 2" per
// item and per colour, the department's stock-movement report of the warehouse) equal the model, over periods
// that start on days the sequence moved stock. What the ledger lets through is read from the rules of movement
// (orvena_db3.aturan_gerak), and one kind of step draws a rule of that table and writes a document its row
// names, so a rule is exercised the day it is added; corrections draw their kinds from it too (now and then
// one no rule names). Kilograms and pieces are taken as different shares of a balance now and then, receipts
// come at other weights per piece, and documents fall on the last day of a year and the first of the next,
// the days a year start tells apart.
//
// RapidCheck generates the sequences and shrinks a failing one; the run prints its seed and a failure the
// shrunk steps (replay with RC_PARAMS="seed=..."). The short run is part of the normal test run, with a new
// seed each time; the long run is bench/model.sh (ZOROVERE_MODEL=long: more and longer sequences;
// ZOROVERE_MODEL_RULES=all: also the steps of kNotYetHolding).
#include "pgsession.h"

#include <QDate>

#include <gtest/gtest.h>
#include <rapidcheck.h>
#include <rapidcheck/gtest.h>
#include <rapidcheck/state.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <iomanip>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Promises of the department that some steps put to the test. The short run leaves out the steps of the
// rules in kNotYetHolding (each still fails on the database as it stands); ZOROVERE_MODEL_RULES=all runs them.
enum class Rule {
    BackdatedIssue,      // an issue dated before later movements of its stock must not overdraw those later days
    OddQuantity,         // NaN or negative quantities on receipts, issues and hand-overs are refused
    ImplausibleDate,     // a document dated centuries ahead is refused
    ClientNumber,        // a number the client makes up is not stored as the document's number
    RefusedFetchClaim,   // a refused re-fetch keeps the receipt's claim on the hand-over whose lines it holds
    ConcurrentYearStart, // two year starts of one year at once both succeed, one after the other, once per balance
    PartnerReturn        // a return from a partner (884 "DARI MITRA") counts as such on every warehouse figure
};

const char *ruleName(Rule r) {
    switch (r) {
    case Rule::BackdatedIssue: return "BackdatedIssue";
    case Rule::OddQuantity: return "OddQuantity";
    case Rule::ImplausibleDate: return "ImplausibleDate";
    case Rule::ClientNumber: return "ClientNumber";
    case Rule::RefusedFetchClaim: return "RefusedFetchClaim";
    case Rule::ConcurrentYearStart: return "ConcurrentYearStart";
    case Rule::PartnerReturn: return "PartnerReturn";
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
// The warehouse's stock places: the demo's two and one of the model's own, which the locations master may
// turn into a process place while nothing moved there.
const std::vector<std::string> kPlaces = {"30-00000", "30-00001", "30-00002"};
const std::vector<std::string> kBatches = {"B1", "B2"};
const std::vector<std::string> kConstructions = {"JM1", "JM2"};
const std::vector<std::string> kOrders = {"ORD-M1", "ORD-M2"};
const std::string kUnit = "METER";
// The places whose kind the locations master is asked to change.
const std::vector<std::string> kMasterPlaces = {"30-00002", "30-00001", "21-00000"};
constexpr double kRatio = 1.25;

struct Line {
    std::string item, colour, batch, place, place2;
    double kg = 0, pcs = 0; // jet dyeing: kilograms and metres
    std::string order;      // jet dyeing: the order
};

enum class State { Open, Posted, Deleted };

struct Doc {
    std::string table; // bukti, bukti_mkl, bukti4, bukti2
    std::string code;
    std::string kind;   // the header's NO_RESEP: a correction's kind, a receipt's kind
    bool order = false; // a dyeing order (687 with ORDER_CELUP), kept by the supervisor
    int day = 0;        // days from today
    std::vector<Line> lines;
    State state = State::Open;
    bool numbered = false;
    int ref = -1;    // 881: the hand-over its reference names
    int source = -1; // 881: the hand-over whose lines it holds
};

// A grey-yarn issue note of the purchasing warehouse to the softcone section.
struct Note {
    int base = 0, day = 0;
    double kg = 0;
    bool deleted = false;
};

struct Request {
    int doc;
    bool done = false;
};

// A balance the department keeps: its kind and its key.
//   GUDANG  warehouse: place, item, colour
//   A, G    softcone results stock, grey yarn in process: the place shown, the softcone item
//   C       dyeing supply: 21-10000, the dyed item
//   K       drying supply: 22-10000, the dried item of the base, colour, batch
//   L       stock places of stages 21 and 22: place, item, colour, batch
//   J810, J811  jet dyeing's order and result balances: construction (place), unit (item), colour, order (batch)
struct BKey {
    std::string kind, place, item, colour, batch;
    auto operator<=>(const BKey &) const = default;
    std::string text() const {
        return kind + " " + place + " " + item + (colour.empty() ? "" : " " + colour) + (batch.empty() ? "" : " " + batch);
    }
};

struct Model {
    std::vector<Doc> docs;
    std::vector<Note> notes;
    std::vector<Request> requests;
    int lockDay = -90;
    int batches = 0;
    std::set<std::string> processPlaces; // places of kMasterPlaces the master made process places
    std::set<std::string> usedElsewhere; // places of kMasterPlaces that documents outside the model move at
    // balances and units (true: pieces) that went below nothing by a step no guard checks in that unit: a
    // receipt unposted (checked in kilograms), an issue to preparation 681 (kilograms), a note withdrawn
    std::set<std::pair<BKey, bool>> unpromised;
};

bool locked(const Model &m, int day) { return day <= m.lockDay; }

bool isReceipt(const std::string &code) { return code >= "881" && code <= "886"; }
bool endsWith(const std::string &s, const std::string &tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}
bool among(const std::string &s, std::initializer_list<const char *> list) {
    return std::any_of(list.begin(), list.end(), [&](const char *x) { return s == x; });
}
// A correction kind that carries its sign (the older kinds, without "_IN"/"_OUT").
bool signedKind(const std::string &code, const std::string &kind) {
    return among(code, {"799", "804", "807"}) && !endsWith(kind, "_IN") && !endsWith(kind, "_OUT");
}
// The 799 kinds of grey yarn in process, rows of the process place 10-10000.
bool greyKind(const std::string &code, const std::string &kind) {
    return code == "799" && among(kind, {"KOREKSI1", "KOREKSI1_IN", "KOREKSI1_OUT", "RETUR GD WARNA",
                                         "RETUR_GD_WARNA_IN", "RETUR_GD_WARNA_OUT"});
}

double r4(double v) { return std::round(v * 10000.0) / 10000.0; }

// The side of a place in the locations master.
std::string sideOf(const Model &m, const std::string &place) {
    if (m.processPlaces.count(place))
        return "PROSES";
    if (std::find(kMasterPlaces.begin(), kMasterPlaces.end(), place) != kMasterPlaces.end())
        return "LOKASI";
    return endsWith(place, "-10000") || endsWith(place, "-20000") ? "PROSES" : "LOKASI";
}

// A ledger row as the posting writes it.
struct Row {
    std::string code, kind, stage, side, place, place2, item, colour, batch;
    double qin = 0, qout = 0, qin2 = 0, qout2 = 0;
    bool jet = false;
    std::string balance, order; // jet dyeing
};

// The ledger rows of a document were it posted (the rules of LEDGER.md, for the codes the model drives).
std::vector<Row> rowsOf(const Model &m, const Doc &d) {
    std::vector<Row> out;
    const auto add = [&](Row r) {
        if (r.qin != 0 || r.qout != 0 || r.qin2 != 0 || r.qout2 != 0)
            out.push_back(r);
    };
    for (const auto &l : d.lines) {
        Row base;
        base.code = d.code;
        base.item = l.item;
        base.colour = l.colour;
        base.batch = l.batch;
        if (d.table == "bukti2") {
            base.jet = true;
            base.stage = "22";
            base.order = l.order;
            Row r = base;
            if (d.code == "810" || d.code == "813") {
                r.balance = "810";
                r.side = "PROSES";
                r.colour.clear();
                r.qin = l.kg;
                r.qin2 = l.pcs;
                add(r);
            } else if (d.code == "811") {
                r.balance = "810";
                r.side = "PROSES";
                r.colour.clear();
                r.qout = l.kg;
                r.qout2 = l.pcs;
                add(r);
                Row s = base;
                s.balance = "811";
                s.side = "LOKASI";
                s.qin = l.kg;
                s.qin2 = l.pcs;
                add(s);
            } else if (d.code == "812") {
                r.balance = "811";
                r.side = "LOKASI";
                r.qout = l.kg;
                r.qout2 = l.pcs;
                add(r);
            } else if (d.code == "814") {
                r.balance = "810";
                r.side = "PROSES";
                r.colour.clear();
                r.qout = l.kg;
                r.qout2 = l.pcs;
                add(r);
            }
            continue;
        }
        const auto at = [&](const std::string &place, const std::string &place2) {
            Row r = base;
            r.place = place;
            r.place2 = place2;
            r.stage = place.substr(0, 2);
            r.side = sideOf(m, place);
            return r;
        };
        if (d.table == "bukti4") {
            if (isReceipt(d.code)) {
                Row r = at(l.place, "");
                r.qin = l.kg;
                r.qin2 = l.pcs;
                add(r);
            } else {
                Row r = at(l.place2.empty() ? l.place : l.place2, l.place2.empty() ? "" : l.place);
                r.qout = l.kg;
                r.qout2 = l.pcs;
                add(r);
            }
        } else if (d.table == "bukti_mkl") {
            Row r = at(l.place, l.place2);
            r.qout = l.kg;
            r.qout2 = l.pcs;
            add(r);
            Row s = at(l.place2, l.place);
            s.qin = l.kg;
            s.qin2 = l.pcs;
            add(s);
        } else if (among(d.code, {"791", "792", "793"})) {
            Row r = at(l.place, "");
            r.qin = l.kg;
            r.qin2 = l.pcs;
            add(r);
            if (d.code != "791") {
                Row s = at(l.place.substr(0, 2) + "-10000", l.place);
                s.side = "PROSES";
                s.item = (d.code == "792" ? "10." : "21.") + l.item.substr(3);
                if (d.code == "792") {
                    s.colour.clear();
                    s.batch.clear();
                }
                s.qout = l.kg;
                s.qout2 = l.pcs;
                add(s);
            }
        } else if (among(d.code, {"794", "795", "796"})) {
            Row r = at(l.place, l.place2);
            r.qout = l.kg;
            r.qout2 = l.pcs;
            add(r);
            if (d.code != "796") {
                Row s = at(l.place2, l.place);
                s.qin = l.kg;
                s.qin2 = l.pcs;
                add(s);
            }
        } else { // corrections 799, 804, 807
            const bool grey = greyKind(d.code, d.kind);
            Row r = grey ? at(l.place.substr(0, 2) + "-10000", l.place) : at(l.place, l.place2);
            if (grey)
                r.side = "PROSES";
            r.kind = d.kind;
            if (endsWith(d.kind, "_OUT")) {
                r.qout = l.kg;
                r.qout2 = l.pcs;
            } else {
                r.qin = l.kg;
                r.qin2 = l.pcs;
            }
            add(r);
        }
    }
    return out;
}

// A rule of movement as the database holds it (orvena_db3.aturan_gerak), read once from the fixture: the
// model lets a ledger row through when a rule names it, as the ledger does, and the steps of kind Rule are
// drawn from these rows, so a rule is exercised the day it is added.
struct MoveRule {
    std::string code, kelas, arah, stage, side, signKg, signPcs, colour, balance;
    std::vector<std::string> kinds;  // the correction kinds it takes (none: an ordinary movement)
    bool everyStockPlace = false;    // every stock place of its stage
    std::vector<std::string> places; // else the places it names (none: rows that name no place)
};
std::vector<MoveRule> &moveRules() {
    static std::vector<MoveRule> rules;
    return rules;
}

// The class of a row's quantity for the rules: '' an ordinary movement; corrections by their kind's suffix,
// 'TANDA' for a kind that carries its sign.
std::string kelasOf(const std::string &code, const std::string &kind) {
    if (!among(code, {"799", "804", "807"}))
        return "";
    return endsWith(kind, "_IN") ? "IN" : endsWith(kind, "_OUT") ? "OUT" : "TANDA";
}

// The rule a row falls under (the rule of its colour before the one for every colour), or none.
const MoveRule *ruleOf(const Row &r) {
    const std::string arah = r.qin != 0 || r.qin2 != 0 ? "IN" : "OUT";
    const std::string kelas = kelasOf(r.code, r.kind);
    const MoveRule *found = nullptr;
    for (const auto &x : moveRules()) {
        if (x.code != r.code || x.kelas != kelas || x.arah != arah || x.stage != r.stage || x.side != r.side)
            continue;
        if (!kelas.empty() && std::find(x.kinds.begin(), x.kinds.end(), r.kind) == x.kinds.end())
            continue;
        const bool placeNamed = x.everyStockPlace ||
                                std::find(x.places.begin(), x.places.end(), r.place) != x.places.end() ||
                                (x.places.empty() && r.place.empty());
        if (!placeNamed || (!x.colour.empty() && x.colour != r.colour))
            continue;
        if (!found || (found->colour.empty() && !x.colour.empty()))
            found = &x;
    }
    return found;
}

// Whether the rules of movement let the rows be written: an item, a rule naming the row's code, kind and
// place, signs as that rule allows.
bool rowsLegal(const Model &m, const Doc &d) {
    for (const auto &r : rowsOf(m, d)) {
        if (r.item.empty())
            return false;
        const MoveRule *rule = ruleOf(r);
        if (!rule)
            return false;
        if ((rule->signKg == "+" && (r.qin < 0 || r.qout < 0)) || (rule->signPcs == "+" && (r.qin2 < 0 || r.qout2 < 0)))
            return false;
    }
    return true;
}

// A movement of a balance: kilograms and pieces it adds (negative: takes), and the row's quantities.
struct Move {
    BKey key;
    int day;
    double kg, pcs;
    double qin, qout, qin2, qout2;
};

// What a row moves (the figures of LEDGER.md "The production stages' figures", the warehouse's stock, jet
// dyeing's balances).
void rowMoves(const Row &r, int day, std::vector<Move> &out) {
    const auto add = [&](const BKey &k, double kg, double pcs) {
        if (kg != 0 || pcs != 0)
            out.push_back({k, day, kg, pcs, r.qin, r.qout, r.qin2, r.qout2});
    };
    if (r.jet) {
        add({"J" + r.balance, r.item, kUnit, r.colour, r.order}, r.qin - r.qout, r.qin2 - r.qout2);
        return;
    }
    if (r.stage == "30" && r.side == "LOKASI")
        add({"GUDANG", r.place, r.item, r.colour, ""}, r.qin - r.qout, r.qin2 - r.qout2);
    if (r.stage == "10") {
        // softcone results: 791 and 794, and the results' corrections as the results list counts them
        int f = 0, g = 0, h = 0;
        const std::string &k = r.kind;
        if (r.code == "791" || r.code == "794")
            f = 1;
        else if (r.code == "799") {
            if (k == "PROSES ULANG" || k == "KELUAR PROSES")
                f = 1;
            else if (k == "KOREKSI2" && r.qin != 0)
                f = 1;
            else if (k == "KEMITRAAN" && r.qin < 0)
                f = 1;
            else if (k == "RETUR GD WARNA2")
                f = r.qin < 0 ? 2 : 1; // a negative one counts twice, as the department's formula has it
            if (among(k, {"RETUR_GD_WARNA2_IN", "PROSES_ULANG_IN", "KOREKSI2_IN", "KELUAR_PROSES_IN", "KEMITRAAN_IN"}))
                g = 1;
            if (among(k, {"KELUAR_PROSES_OUT", "KOREKSI2_OUT", "KEMITRAAN_OUT", "RETUR_GD_WARNA2_OUT", "PROSES_ULANG_OUT"}))
                h = -1;
        }
        add({"A", "10-00000", r.item, "", ""}, f * (r.qin - r.qout) + g * r.qin + h * r.qout,
            f * (r.qin2 - r.qout2) + g * r.qin2 + h * r.qout2);
        // grey yarn in process: wound by 791, given and taken by its corrections (the older kinds reversed)
        int gf = 0, gh = 0, gi = 0;
        if (r.code == "791" && r.side == "LOKASI")
            gf = -1;
        if (r.code == "799" && r.side == "PROSES") {
            if (among(k, {"KOREKSI1", "RETUR GD WARNA"}))
                gf = -1;
            if (among(k, {"KOREKSI1_OUT", "RETUR_GD_WARNA_OUT"}))
                gh = -1;
            if (among(k, {"KOREKSI1_IN", "RETUR_GD_WARNA_IN"}))
                gi = 1;
        }
        add({"G", "10-10000", r.item, "", ""}, gf * (r.qin - r.qout) + gh * r.qout + gi * r.qin,
            gf * (r.qin2 - r.qout2) + gh * r.qout2 + gi * r.qin2);
    }
    if (r.stage == "21") {
        int f = 0;
        if (r.code == "794" && r.side == "PROSES" && r.item.rfind("10.", 0) == 0)
            f = 1;
        if ((r.code == "804" || r.code == "807") && r.kind == "KOREKSI1")
            f = 1;
        if (r.code == "792" && r.side == "LOKASI" && r.item.rfind("21.", 0) == 0)
            f = -1;
        add({"C", "21-10000", "21." + r.item.substr(3), "", ""}, f * (r.qin - r.qout), f * (r.qin2 - r.qout2));
    }
    if (r.stage == "22") {
        const BKey k{"K", "22-10000", "22." + r.item.substr(3, 5), r.colour, r.batch};
        if (r.code == "795" && r.place == "22-10000" && r.place2 == "21-00000")
            add(k, r.qin, r.qin2);
        if (r.code == "793" && r.place == "22-00000" && r.place2.empty())
            add(k, -r.qin, -r.qin2);
        if ((r.code == "804" || r.code == "807") && r.kind == "KOREKSI3" && r.place == "22-10000")
            add(k, r.qin - r.qout, r.qin2 - r.qout2);
    }
    if ((r.stage == "21" || r.stage == "22") && r.side == "LOKASI")
        add({"L", r.place, r.item, r.colour, r.batch}, r.qin - r.qout, r.qin2 - r.qout2);
}

std::vector<Move> docMoves(const Model &m, const Doc &d) {
    std::vector<Move> out;
    for (const auto &r : rowsOf(m, d))
        rowMoves(r, d.day, out);
    return out;
}

// The movements of every posted document and of the issue notes.
std::vector<Move> allMoves(const Model &m) {
    std::vector<Move> out;
    for (const auto &d : m.docs)
        if (d.state == State::Posted)
            for (auto &mv : docMoves(m, d))
                out.push_back(mv);
    for (const auto &n : m.notes)
        if (!n.deleted)
            out.push_back({{"G", "10-10000", "10." + kBases[n.base], "", ""}, n.day, n.kg, 0, n.kg, 0, 0, 0});
    return out;
}

using Balance = std::pair<double, double>; // kilograms, pieces

// Balances at the end of a day per key, of one kind of balance or (empty) all.
std::map<BKey, Balance> balances(const std::vector<Move> &all, int day, const std::string &kind = "") {
    std::map<BKey, Balance> out;
    for (const auto &mv : all)
        if (mv.day <= day && (kind.empty() || mv.key.kind == kind)) {
            out[mv.key].first += mv.kg;
            out[mv.key].second += mv.pcs;
        }
    for (auto &[k, v] : out)
        v = {r4(v.first), r4(v.second)};
    return out;
}
std::map<BKey, Balance> balances(const Model &m, int day, const std::string &kind = "") {
    return balances(allMoves(m), day, kind);
}

// The lowest balance of a key at the end of a day and of every later day it moved, kilograms and pieces
// each at its own lowest.
Balance lowest(const std::vector<Move> &all, const BKey &key, int from) {
    std::set<int> days = {from};
    for (const auto &mv : all)
        if (mv.key == key && mv.day > from)
            days.insert(mv.day);
    Balance low{1e300, 1e300};
    for (int day : days) {
        double kg = 0, pcs = 0;
        for (const auto &mv : all)
            if (mv.key == key && mv.day <= day) {
                kg += mv.kg;
                pcs += mv.pcs;
            }
        low = {std::min(low.first, kg), std::min(low.second, pcs)};
    }
    return low;
}

// Whether a balance of this kind is checked in kilograms, in pieces.
bool checksKg(const std::string &kind) { return kind == "A" || kind == "G" || kind == "GUDANG" || kind[0] == 'J'; }
bool checksPcs(const std::string &kind) { return kind != "A" && kind != "G"; }

// The keys the database checks when the document is posted (or unposted) and whether pieces count: the
// warehouse's keys an issue takes from (pieces but on 681) or a receipt's unposting lowers (kilograms and
// pieces);
// the production figures a document lowers on balance in their unit; the jet-dyeing balances a row takes from
// (posting) or brought in to (unposting).
std::map<BKey, bool> checkedKeys(const std::vector<Move> &moves, const Doc &d, bool posting) {
    std::map<BKey, bool> out;
    std::map<BKey, double> net;
    for (const auto &mv : moves) {
        const std::string &k = mv.key.kind;
        if (k == "GUDANG") {
            if (posting && (mv.qout != 0 || mv.qout2 != 0))
                out[mv.key] = d.code != "681";
            if (!posting && (mv.qin != 0 || mv.qin2 != 0))
                out[mv.key] = true;
        } else if (k[0] == 'J') {
            if (posting ? (mv.qout != 0 || mv.qout2 != 0) : (mv.qin != 0 || mv.qin2 != 0))
                out[mv.key] = true;
        } else {
            net[mv.key] += checksKg(k) ? mv.kg : mv.pcs;
        }
    }
    for (const auto &[k, v] : net)
        if (posting ? v < 0 : v > 0)
            out[k] = checksPcs(k.kind);
    return out;
}

// Whether a key's lowest balance keeps the guard's promise.
bool holds(const BKey &k, const Balance &low, bool pcs) {
    if (k.kind == "A")
        return low.first >= -0.0001 - 1e-9;
    if (k.kind == "G")
        return r4(low.first) >= 0;
    if (k.kind == "GUDANG")
        return r4(low.first) >= 0 && !(pcs && r4(low.second) < 0);
    if (k.kind[0] == 'J')
        return r4(low.first) >= 0 && r4(low.second) >= 0;
    return r4(low.second) >= 0;
}

// Whether posting the document keeps every balance it takes from at or above nothing from its day on.
bool postingFits(const Model &m, const Doc &d) {
    Model after = m;
    Doc posted = d;
    posted.state = State::Posted;
    after.docs.push_back(posted);
    const auto all = allMoves(after);
    for (const auto &[k, pcs] : checkedKeys(docMoves(m, d), d, true))
        if (!holds(k, lowest(all, k, d.day), pcs))
            return false;
    return true;
}

// Whether unposting the posted document keeps every balance it brought yarn to at or above nothing.
bool unpostingFits(const Model &m, int doc) {
    const Doc &d = m.docs[doc];
    if (d.state != State::Posted)
        return true;
    Model after = m;
    after.docs[doc].state = State::Open;
    const auto all = allMoves(after);
    for (const auto &[k, pcs] : checkedKeys(docMoves(m, d), d, false))
        if (!holds(k, lowest(all, k, d.day), pcs))
            return false;
    return true;
}

// Whether a later posted movement touches a balance the document takes from.
bool backdated(const Model &m, const Doc &d) {
    const auto keys = checkedKeys(docMoves(m, d), d, true);
    for (const auto &mv : allMoves(m))
        if (mv.day > d.day && keys.count(mv.key))
            return true;
    return false;
}

// After a step no guard checks in some unit, the balances that now go below nothing in that unit (pieces
// of the warehouse, kilograms of grey yarn) are no longer promised.
void markUnpromised(Model &m, const std::string &kind, bool pcs) {
    auto all = allMoves(m);
    std::sort(all.begin(), all.end(), [](const Move &a, const Move &b) { return a.day < b.day; });
    std::map<BKey, Balance> run;
    for (size_t i = 0; i < all.size(); ++i) {
        auto &v = run[all[i].key];
        v.first += all[i].kg;
        v.second += all[i].pcs;
        if (i + 1 < all.size() && all[i + 1].day == all[i].day)
            continue;
        for (const auto &[k, b] : run)
            if (k.kind == kind && r4(pcs ? b.second : b.first) < 0)
                m.unpromised.insert({k, pcs});
    }
}

// Whether ledger rows use a place (its kind can then not change).
bool placeUsed(const Model &m, const std::string &place) {
    if (m.usedElsewhere.count(place))
        return true;
    for (const auto &d : m.docs)
        if (d.state == State::Posted)
            for (const auto &r : rowsOf(m, d))
                if (!r.jet && r.place == place)
                    return true;
    return false;
}

// ---------------------------------------------------------------------------------------------------------
// Steps

enum class Kind {
    Produce,      // a production or toll document of any code, posted at once or left open
    Receipt,      // a warehouse receipt 882-886 of coloured yarn into a stock place
    Receive796,   // a receipt 881 naming a posted or unposted hand-over, and its fetch
    Refetch,      // an open 881 fetches another hand-over by its number (its reference changes only so)
    Issue,        // an issue 681-689 (688 taken from stock) from a stock place
    Order,        // a dyeing order (687, ORDER_CELUP) of the supervisor
    Jet,          // a jet-dyeing document 810-814 of the supervisor
    Note,         // the purchasing warehouse writes or withdraws a grey-yarn issue note to the softcone section
    Post,         // an open document posted by a clerk (orders and jet dyeing: by the supervisor)
    Delete,       // a document deleted (posted ones are refused)
    Unpost,       // a supervisor unposts a number directly
    Request,      // a clerk files an unpost request
    Release,      // a supervisor releases a request
    Lock,         // a supervisor moves the lock date
    YearStart,    // a supervisor (or two at once) computes the warehouse's year balances
    Hostile,      // a clerk reaches period control
    Odd,          // odd values: NaN, negative, huge, a date centuries ahead, lines the rules do not allow
    Rule,         // a document of a rule of movement drawn from the rules' table, at a place the rule names
    ClientNumber, // a header stored posted with a number the client made up
    Recode,       // the transaction code of a document changed after it was saved
    Master,       // the kind of a place changed in the locations master
};

struct Action {
    Kind kind;
    std::string code;
    std::string resep; // the header's kind (NO_RESEP)
    Line line;         // the line of the document the step saves
    int day = 0;
    int doc = -1, doc2 = -1;
    bool now = false; // posted at save; YearStart: two at once
    int variant = 0;  // Produce: 1 a hand-over topped up by its own correction; Odd / Hostile / ...: which
    int year = 0;
    std::string place; // Master: the place
};

std::string item(const std::string &stage, int base) { return stage + "." + kBases[base]; }

std::string tableOf(const std::string &code) {
    if (code == "797" || code == "798")
        return "bukti_mkl";
    if (code >= "810" && code <= "814")
        return "bukti2";
    if (code[0] == '6' || isReceipt(code))
        return "bukti4";
    return "bukti";
}

// Correction kinds no rule names: the ledger refuses them.
const std::vector<std::string> kUnknownKinds = {"FOO_OUT", "LAINNYA", "koreksi2_out", ""};

// The line of a production or toll document in the screens' columns (see the ledger rules); toll documents of
// variant 1 go through the drying stage instead of the dyeing stage.
Line productionLine(const std::string &code, const std::string &resep, int base, int colour,
                    const std::string &batch, double kg, double pcs, int variant = 0) {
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
    } else if (code == "797" || code == "798") {
        const std::string stage = variant == 1 ? "22" : "21";
        l.item = item(stage, base);
        l.place = code == "797" ? stage + "-00000" : "40-10000";
        l.place2 = code == "797" ? "40-10000" : stage + "-00000";
    } else if (code == "792" || code == "795" || code == "804") {
        l.item = item("21", base);
        l.place = code == "804" && resep == "KOREKSI1" ? "21-10000" : "21-00000";
        if (code == "795")
            l.place2 = "22-10000";
    } else {
        l.item = item("22", base);
        l.place = "22-00000";
        if (code == "796")
            l.place2 = "22-10000";
    }
    // the correction screens book "KOREKSI1" to the dyeing supply and "KOREKSI3" to the drying supply
    if ((code == "804" || code == "807") && (resep == "KOREKSI1" || resep == "KOREKSI3"))
        l.place = resep == "KOREKSI1" ? "21-10000" : "22-10000";
    return l;
}

// A warehouse line: a receipt into a stock place, an issue or an order from one.
Line warehouseLine(const std::string &code, int base, int colour, int place, double kg, double pcs) {
    Line l;
    l.item = item("30", base);
    l.colour = kColours[colour];
    l.batch = "-";
    l.kg = kg;
    l.pcs = pcs;
    if (isReceipt(code)) {
        l.place = kPlaces[place];
    } else {
        l.place = "30-10000";
        l.place2 = kPlaces[place];
    }
    return l;
}

// The documents a step saves, in order: one, or for a topped-up hand-over its correction and itself.
std::vector<Doc> docsOf(const Action &a) {
    Doc d;
    d.code = a.code;
    d.table = tableOf(a.code);
    d.kind = a.resep;
    d.order = a.kind == Kind::Order;
    d.day = a.day;
    d.lines = {a.line};
    d.numbered = isReceipt(a.code) || a.now; // a receipt takes its number when it is saved
    d.state = a.now ? State::Posted : State::Open;
    if (a.kind == Kind::Produce && a.variant == 1) {
        Doc c = d;
        c.code = "807";
        c.kind = "KOREKSI2";
        c.lines = {a.line};
        c.lines[0].place2.clear();
        c.state = State::Posted;
        c.numbered = true;
        return {c, d};
    }
    return {d};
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

// A hand-over a posted receipt holds stays posted until that receipt is unposted.
bool heldByReceipt(const Model &m, int doc) {
    if (m.docs[doc].code != "796" || m.docs[doc].state != State::Posted)
        return false;
    return std::any_of(m.docs.begin(), m.docs.end(), [&](const Doc &r) {
        return r.code == "881" && r.state == State::Posted && r.source == doc;
    });
}

bool unpostAccepted(const Model &m, int doc) {
    const Doc &d = m.docs[doc];
    if (d.state != State::Posted)
        return true; // unposting an unposted document leaves it as it is
    return !locked(m, d.day) && !heldByReceipt(m, doc) && unpostingFits(m, doc);
}

// Whether the documents can be saved (and those posted at save posted) one after the other.
bool savesFit(const Model &m, const std::vector<Doc> &docs) {
    Model s = m;
    for (const Doc &d : docs) {
        if (locked(s, d.day))
            return false;
        if (d.state == State::Posted && !(rowsLegal(s, d) && postingFits(s, d)))
            return false;
        s.docs.push_back(d);
    }
    return true;
}

Expect expect(const Model &m, const Action &a) {
    Expect e;
    switch (a.kind) {
    case Kind::Produce:
    case Kind::Receipt:
    case Kind::Issue:
    case Kind::Order:
    case Kind::Jet:
    case Kind::Rule:
        e.accepted = savesFit(m, docsOf(a));
        break;
    case Kind::Receive796:
        e.accepted = !locked(m, a.day);
        e.fetch = fetchOutcome(m, -1, a.doc);
        break;
    case Kind::Refetch: {
        const Doc &r = m.docs[a.doc];
        e.fetch = fetchOutcome(m, a.doc, a.doc2);
        // A refused fetch writes nothing, so the lock of its day does not come into it.
        e.accepted = r.state == State::Open && (e.fetch != "OK" || !locked(m, r.day));
        break;
    }
    case Kind::Post: {
        const Doc &d = m.docs[a.doc];
        e.accepted = d.state == State::Open && !locked(m, d.day) && !d.lines.empty() && rowsLegal(m, d) &&
                     postingFits(m, d);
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
        e.accepted = unpostAccepted(m, a.doc);
        break;
    case Kind::Release: {
        const Request &q = m.requests[a.doc];
        e.accepted = !q.done && unpostAccepted(m, q.doc);
        break;
    }
    case Kind::Recode:
        // A document with lines or a number keeps its code; an empty header may still change it.
        e.accepted = a.variant == 1 && !locked(m, a.day);
        break;
    case Kind::Master:
        e.accepted = !placeUsed(m, a.place);
        break;
    case Kind::Note:
    case Kind::Request:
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
    if (m.docs[doc].state == State::Posted)
        m.docs[doc].state = State::Open;
}

void postDoc(Model &m, int doc) {
    m.docs[doc].state = State::Posted;
    m.docs[doc].numbered = true;
    if (m.docs[doc].code == "681")
        markUnpromised(m, "GUDANG", true);
}

void applyAction(Model &m, const Action &a) {
    const Expect e = expect(m, a);
    switch (a.kind) {
    case Kind::Produce:
    case Kind::Receipt:
    case Kind::Issue:
    case Kind::Order:
    case Kind::Jet:
    case Kind::Rule:
        if (!e.accepted)
            return;
        for (const Doc &d : docsOf(a)) {
            m.docs.push_back(d);
            if (d.state == State::Posted)
                postDoc(m, int(m.docs.size()) - 1);
        }
        if (a.kind == Kind::Produce && a.variant == 1)
            ++m.batches;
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
        if (!e.accepted || e.fetch != "OK")
            return;
        // The reference follows the lines: only a fetch that took them changes it.
        Doc &r = m.docs[a.doc];
        r.ref = a.doc2;
        r.source = a.doc2;
        r.lines = fetchedLines(m.docs[a.doc2]);
        return;
    }
    case Kind::Post:
        if (e.accepted)
            postDoc(m, a.doc);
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
    case Kind::Note:
        if (a.variant == 0) {
            m.notes.push_back({a.line.item == item("10", 0) ? 0 : 1, a.day, a.line.kg});
        } else {
            // The purchasing warehouse's withdrawal is not the department's to refuse: what was wound from it
            // shows as grey yarn below nothing.
            m.notes[a.doc].deleted = true;
            markUnpromised(m, "G", false);
        }
        return;
    case Kind::Master:
        if (e.accepted && !m.processPlaces.erase(a.place))
            m.processPlaces.insert(a.place);
        return;
    case Kind::YearStart:
    case Kind::Hostile:
    case Kind::Odd:
    case Kind::ClientNumber:
    case Kind::Recode:
        return;
    }
}

std::string fmt(double v) {
    if (std::isnan(v))
        return "NaN";
    if (v == 0)
        v = 0; // no "-0"
    std::ostringstream o;
    o << std::setprecision(15) << v;
    return o.str();
}

std::string describeLine(const Line &l) {
    std::string s = l.item;
    if (!l.order.empty())
        s += " order " + l.order;
    if (!l.colour.empty())
        s += " " + l.colour;
    if (!l.batch.empty() && l.batch != "-")
        s += " batch " + l.batch;
    if (!l.place.empty())
        s += " " + l.place + (l.place2.empty() ? "" : " > " + l.place2);
    return s + " kg " + fmt(l.kg) + (l.order.empty() ? " pcs " : " m ") + fmt(l.pcs);
}

void describe(std::ostream &os, const Action &a) {
    const std::string kind = a.resep.empty() ? "" : " " + a.resep;
    switch (a.kind) {
    case Kind::Produce:
    case Kind::Jet:
    case Kind::Order:
    case Kind::Issue:
    case Kind::Receipt:
    case Kind::Rule:
        os << (a.kind == Kind::Produce ? "Produce " : a.kind == Kind::Rule ? "Rule " : a.kind == Kind::Jet ? "Jet " : a.kind == Kind::Order ? "Order "
                                                     : a.kind == Kind::Issue ? "Issue " : "Receipt ")
           << a.code << kind << (a.variant == 1 && a.kind == Kind::Produce ? " (topped up by an 807)" : "") << " "
           << describeLine(a.line) << " day " << a.day << (a.kind == Kind::Receipt ? "" : a.now ? " posted" : " open");
        break;
    case Kind::Receive796: os << "Receive796 of doc#" << a.doc << " day " << a.day; break;
    case Kind::Refetch: os << "Refetch doc#" << a.doc << " now naming doc#" << a.doc2; break;
    case Kind::Post: os << "Post doc#" << a.doc; break;
    case Kind::Delete: os << "Delete doc#" << a.doc; break;
    case Kind::Unpost: os << "Unpost (supervisor) doc#" << a.doc; break;
    case Kind::Request: os << "Request unpost (operator) doc#" << a.doc; break;
    case Kind::Release: os << "Release request#" << a.doc; break;
    case Kind::Lock: os << "Lock date to day " << a.day; break;
    case Kind::YearStart: os << "Year start " << a.year << (a.now ? " (two supervisors at once)" : ""); break;
    case Kind::Hostile: os << "Operator tries period control or the ledger, statement " << a.variant; break;
    case Kind::Note:
        if (a.variant == 0)
            os << "Note of grey yarn for " << a.line.item << " day " << a.day << " kg " << fmt(a.line.kg);
        else
            os << "Note withdrawn: note#" << a.doc;
        break;
    case Kind::Odd:
        os << "Odd " << a.code << kind << " saved and posted (variant " << a.variant << ") " << describeLine(a.line)
           << " dated " << (a.variant == 1 ? std::string("2999-12-31") : "day " + std::to_string(a.day));
        break;
    case Kind::ClientNumber:
        os << "ClientNumber: an 882 stored posted with "
           << (a.variant == 0 ? "the number of doc#" + std::to_string(a.doc) : std::string("number 882-YYMM-9999"));
        break;
    case Kind::Recode:
        if (a.variant == 0)
            os << "Recode doc#" << a.doc << " to " << a.code;
        else
            os << "Recode an empty " << tableOf(a.code) << " header of day " << a.day << " to " << a.code
               << ", post it, delete it";
        break;
    case Kind::Master: os << "Master changes the kind of place " << a.place; break;
    }
}

// ---------------------------------------------------------------------------------------------------------
// The database side

std::string quote(const std::string &name) { return "\"" + name + "\""; }

// The fixture every sequence starts from: two yarns through the four stages, booked under themselves in the
// warehouse, grey yarn issued for them long before the sequences' days, two jet-dyeing constructions and a
// stock place of the warehouse nothing moved at, with the demo department around them.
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
    s.exec("insert into krdl02.bon_barang (no_bon, tgl, id_bag, id_sub_bag, kd_barang, qty) "
           "values ('BON-M1', current_date - 400 + time '10:00', 'H', 'A', 'BG-17001', 150), "
           "       ('BON-M2', current_date - 400 + time '10:00', 'H', 'A', 'BG-17002', 150)");
    s.exec("insert into orvena_db3.konstruksi_jetdyeing select (x).* from ("
           " select jsonb_populate_record(k, jsonb_build_object('kd_konstruksi', c, 'nama_konstruksi', 'MODEL ' || c)) x"
           " from orvena_db3.konstruksi_jetdyeing k cross join unnest(array['JM1', 'JM2']) c"
           " where k.kd_konstruksi = '230') t");
    s.exec("insert into orvena_db3.sub_lokasi (kd_lokasi, kd_sub_lokasi, jns_lokasi, spesifikasi) "
           "values ('30', '30-00002', 'LOKASI', 'RAK MODEL')");
}

struct Sut {
    std::string dbName, base;
    QDate today;
    std::unique_ptr<PgSession> admin, op, sup, sup2, boss; // boss: the demo's administrator (locations master)
    std::vector<int> ibukti;                           // per model document
    std::vector<int> ibon;                             // per model note
    std::vector<int> tiket;                            // per model request
    std::set<std::string> lostNumbers;                 // numbers of numbered documents deleted
    std::set<std::pair<std::string, std::string>> months; // (code, YYMM) the sequence numbered in
    int steps = 0, checks = 0, notes = 0;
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

// Who keeps a document: the supervisor the dyeing orders and jet dyeing (their menu entries are shown to
// supervisors), the clerk the rest.
PgSession &keeper(Sut &sut, const Doc &d) { return d.order || d.table == "bukti2" ? *sut.sup : *sut.op; }

std::optional<std::string> opt(const std::string &v) { return v.empty() ? std::nullopt : std::optional<std::string>(v); }

// The columns of a line's kilograms and pieces (jet dyeing: metres) for the document's code.
std::pair<std::string, std::string> quantityColumns(const std::string &code) {
    if (tableOf(code) == "bukti2") {
        const int n = 2 * (std::stoi(code) - 810) + 1;
        return {"qty" + std::to_string(n), "qty" + std::to_string(n + 1)};
    }
    if (tableOf(code) == "bukti4")
        return code == "688" ? std::pair{"qty9", "qty10"} : isReceipt(code) ? std::pair{"qty1", "qty6"}
                                                                             : std::pair{"qty3", "qty8"};
    if (code == "799" || code == "804" || code == "807")
        return {"qty4", "qty5"};
    if (code == "791" || code == "792" || code == "793")
        return {"qty1", "qty2"};
    return {"qty2", "qty7"};
}

// Saves a document header and its lines in one unit of work, as the user `s`; receipts take their number in
// it. Returns the register number, or 0 when the database refused (nothing stays).
int saveDocument(PgSession &s, const Doc &d, const std::string &tgl, const std::string &noBukti, bool postNow,
                 std::optional<PgSession::Failure> *why = nullptr, bool keep = true) {
    const std::string &code = d.code;
    const std::string table = tableOf(code);
    s.exec("begin");
    try {
        std::string columns = "kd_transaksi, tgl, no_bukti, shift, grup, kd_div, status, ispost";
        std::string values = "$1, $2::timestamp, $3, '1', 'A', '310', $4, '0'";
        PgSession::Params p{code, tgl, opt(noBukti), isReceipt(code) ? "IN" : (code[0] == '6' ? "OUT" : "MUTASI")};
        if (table == "bukti_mkl") {
            columns += ", jenis";
            values += ", 'CELUP'";
        }
        if (table == "bukti" || table == "bukti4") {
            columns += ", no_resep";
            values += ", $5";
            p.push_back(opt(d.kind));
        }
        if (table == "bukti4") {
            columns += ", order_celup";
            values += d.order ? ", true" : ", false";
        }
        const int id = std::stoi(s.scalar("insert into orvena_db3." + table + " (" + columns + ") values (" +
                                              values + ") returning ibukti",
                                          p));
        if (isReceipt(code)) // the receipts are numbered by the server in the unit of work that saves them
            s.exec("select orvena_db3.fnomor_terima($1::integer)", {std::to_string(id)});
        const auto [kgCol, pcsCol] = quantityColumns(code);
        for (const auto &l : d.lines) {
            if (table == "bukti2") {
                s.exec("insert into orvena_db3.bukti_detail2 (ibukti, kd_konstruksi, nama_konstruksi, kd_warna, "
                       "no_order, satuan, rasio, " +
                           kgCol + ", " + pcsCol +
                           ") values ($1::integer, $2, 'MODEL', $3, $4, $5, 1.25, $6::numeric, $7::numeric)",
                       {std::to_string(id), l.item, opt(l.colour), l.order, kUnit, fmt(l.kg), fmt(l.pcs)});
            } else {
                const std::string lineTable = table == "bukti4"      ? "bukti_detail4"
                                              : table == "bukti_mkl" ? "bukti_detail_mkl"
                                                                     : "bukti_detail";
                s.exec("insert into orvena_db3." + lineTable +
                           " (ibukti, kd_item, keterangan, kd_sub_lokasi, kd_sub_lokasi2, kd_warna, no_batch, "
                           "rasio, kd_satuan, " +
                           kgCol + ", " + pcsCol +
                           ") values ($1::integer, $2, 'MODEL', $3, $4, $5, $6, 1.25, 'PC', $7::numeric, "
                           "$8::numeric)",
                       {std::to_string(id), l.item, l.place, opt(l.place2), opt(l.colour), opt(l.batch), fmt(l.kg),
                        fmt(l.pcs)});
            }
        }
        if (postNow)
            s.exec("update orvena_db3." + table + " set ispost = '1' where ibukti = $1::integer", {std::to_string(id)});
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
           union all select 'G', coalesce(array_agg(ibukti), '{}') from orvena_db3.bukti4 where ispost = '1'
           union all select 'J', coalesce(array_agg(ibukti), '{}') from orvena_db3.bukti2 where ispost = '1'),
     r as (select k.sumber, k.ibukti, k.ibukti_detail, k.tgl, k.kd_transaksi, k.no_nota, k.jns_koreksi,
                  k.kd_item, k.kd_lokasi, k.jns_lokasi, coalesce(k.kd_sub_lokasi, '') s1, coalesce(k.kd_sub_lokasi2, '') s2,
                  coalesce(k.kd_warna, '') w, coalesce(k.no_batch, '') b, coalesce(k.no_order, '') o,
                  coalesce(k.kd_item1, '') i1, coalesce(k.kd_item2, '') i2,
                  k.qty_in, k.qty_out, k.qty_in2, k.qty_out2
           from p cross join lateral orvena_db3.kartu_baris(p.s, p.a) k
           where k.qty_in <> 0 or k.qty_out <> 0 or k.qty_in2 <> 0 or k.qty_out2 <> 0),
     l as (select k.sumber, k.ibukti, k.ibukti_detail, k.tgl, k.kd_transaksi, k.no_nota, k.jns_koreksi,
                  k.kd_item, k.kd_lokasi, k.jns_lokasi, coalesce(k.kd_sub_lokasi, ''), coalesce(k.kd_sub_lokasi2, ''),
                  coalesce(k.kd_warna, ''), coalesce(k.no_batch, ''), coalesce(k.no_order, ''),
                  coalesce(k.kd_item1, ''), coalesce(k.kd_item2, ''),
                  k.qty_in, k.qty_out, k.qty_in2, k.qty_out2
           from orvena_db3.kartu_stok k where k.sumber in ('P', 'M', 'G', 'J'))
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
               where x.kd_transaksi = '793' and x.kd_sub_lokasi = '22-00000' and x.kd_sub_lokasi2 is null
               union all
               select 'K', '22', null, substr(x.kd_item, 4, 5), x.kd_warna, x.no_batch, x.qty_in - x.qty_out,
                      x.qty_in2 - x.qty_out2
               where x.kd_transaksi in ('804', '807') and x.jns_koreksi = 'KOREKSI3'
                 and x.kd_sub_lokasi = '22-10000') m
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
        {"stok_doubling and its day rows = ledger of the doubling's 689 and 885 at the stock places", R"(
with l as (select kd_lokasi, coalesce(kd_item, '') kd_item, coalesce(kd_warna, '') kd_warna, tgl::date tgl,
                  sum(qty_out - qty_in) kg, sum(qty_out2 - qty_in2) pcs
           from orvena_db3.kartu_stok
           where kd_transaksi in ('689', '885') and jns_lokasi = 'LOKASI' and sumber <> 'J'
           group by 1, 2, 3, 4),
     h as (select h.*, lead(h.tgl, 1, 'infinity') over (partition by kd_lokasi, kd_item, kd_warna order by tgl) lanjut
           from orvena_db3.stok_doubling_hari h)
select 'day', h.kd_item, h.kd_warna, h.tgl::text from h
cross join lateral (select coalesce(sum(l.kg), 0) kg, coalesce(sum(l.pcs), 0) pcs from l
                    where (l.kd_lokasi, l.kd_item, l.kd_warna) = (h.kd_lokasi, h.kd_item, h.kd_warna)
                      and l.tgl <= h.tgl) s
where h.kg <> s.kg or h.pcs <> s.pcs or h.berikut <> h.lanjut
union all
select 'day missing', l.kd_item, l.kd_warna, l.tgl::text from l
where not exists (select 1 from orvena_db3.stok_doubling_hari h
                  where (h.kd_lokasi, h.kd_item, h.kd_warna, h.tgl) = (l.kd_lokasi, l.kd_item, l.kd_warna, l.tgl))
union all
select 'total', coalesce(d.kd_item, t.kd_item), coalesce(d.kd_warna, t.kd_warna), null
from orvena_db3.stok_doubling d
full join (select kd_lokasi, kd_item, kd_warna, sum(kg) kg, sum(pcs) pcs from l group by 1, 2, 3) t
  using (kd_lokasi, kd_item, kd_warna)
where coalesce(d.kg, 0) <> coalesce(t.kg, 0) or coalesce(d.pcs, 0) <> coalesce(t.pcs, 0)
limit 5)"},
        {"each hand-over received once by a posted receipt", R"(
select h.no_bukti, count(*) from orvena_db3.bukti4 h
where h.kd_transaksi = '881' and h.ispost = '1'
  and exists (select 1 from orvena_db3.bukti_detail4 d where d.ibukti = h.ibukti and d.kd_item like '30.1700%')
group by h.no_bukti having count(*) > 1)"},
        {"numbers unique across families", R"(
select no_nota, count(*) from (
    select no_nota from orvena_db3.bukti union all select no_nota from orvena_db3.bukti_mkl
    union all select no_nota from orvena_db3.bukti4 union all select no_nota from orvena_db3.bukti2) n
where no_nota is not null group by 1 having count(*) > 1)"},
        {"numbers name their code and month", R"(
select kd_transaksi, tgl, no_nota from (
    select kd_transaksi, tgl, no_nota from orvena_db3.bukti union all
    select kd_transaksi, tgl, no_nota from orvena_db3.bukti_mkl union all
    select kd_transaksi, tgl, no_nota from orvena_db3.bukti4 union all
    select kd_transaksi, tgl, no_nota from orvena_db3.bukti2) n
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

// Balances per key as the database holds them: at the end of each day a key moved.
using Series = std::map<BKey, std::map<int, Balance>>;

// Rows of key columns, a day and the cumulative kilograms and pieces, as a series of one kind of balance.
Series series(const std::vector<PgSession::Row> &rows, const std::string &kind, bool kindInRow) {
    Series out;
    for (const auto &r : rows) {
        const size_t o = kindInRow ? 1 : 0;
        BKey k{kindInRow ? r[0] : kind, r[o], r[o + 1], r[o + 2], r[o + 3]};
        out[k][std::stoi(r[o + 4])] = {num(r[o + 5]), num(r[o + 6])};
    }
    return out;
}

// The database's balances equal the model's at the end of every day either moved a key.
void compareSeries(Sut &sut, const std::string &what, const Series &db, const std::vector<Move> &model,
                   const std::function<bool(const BKey &)> &mine) {
    std::map<BKey, std::map<int, Balance>> deltas;
    std::set<int> days;
    for (const auto &mv : model)
        if (mine(mv.key)) {
            auto &d = deltas[mv.key][mv.day];
            d.first += mv.kg;
            d.second += mv.pcs;
            days.insert(mv.day);
        }
    for (const auto &[k, s] : db) {
        deltas[k];
        for (const auto &[d, v] : s)
            days.insert(d);
    }
    for (const auto &[k, delta] : deltas) {
        const auto it = db.find(k);
        Balance want{0, 0};
        auto next = delta.begin();
        for (int day : days) {
            for (; next != delta.end() && next->first <= day; ++next) {
                want.first += next->second.first;
                want.second += next->second.second;
            }
            Balance got{0, 0};
            if (it != db.end()) {
                auto at = it->second.upper_bound(day);
                if (at != it->second.begin())
                    got = std::prev(at)->second;
            }
            ++sut.checks;
            if (std::fabs(want.first - got.first) > 5e-5 || std::fabs(want.second - got.second) > 5e-5)
                RC_FAIL(what + " " + k.text() + " at day " + std::to_string(day) + ": database " + fmt(got.first) +
                        " kg / " + fmt(got.second) + " pcs, model " + fmt(r4(want.first)) + " / " +
                        fmt(r4(want.second)));
        }
    }
}

// Rows of a list keyed by some columns, compared with the model's figures: every key either holds, equal.
void compareList(Sut &sut, const std::string &what, const std::map<std::string, std::vector<double>> &want,
                 const std::map<std::string, std::vector<double>> &got, const std::vector<PgSession::Row> &rows) {
    const auto nothing = [](const std::vector<double> &v) {
        return std::all_of(v.begin(), v.end(), [](double x) { return r4(x) == 0; });
    };
    std::set<std::string> keys;
    for (const auto &[k, v] : want)
        if (!nothing(v))
            keys.insert(k);
    for (const auto &[k, v] : got)
        if (!nothing(v))
            keys.insert(k);
    ++sut.checks;
    for (const auto &k : keys) {
        const auto w = want.count(k) ? want.at(k) : std::vector<double>();
        const auto g = got.count(k) ? got.at(k) : std::vector<double>();
        for (size_t i = 0; i < std::max(w.size(), g.size()); ++i) {
            const double a = i < w.size() ? w[i] : 0, b = i < g.size() ? g[i] : 0;
            if (std::fabs(a - b) > 5e-5)
                RC_FAIL(what + " differs from the model at " + k + ", figure " + std::to_string(i + 1) +
                        ": database " + fmt(b) + ", model " + fmt(r4(a)) + "\n" + render(rows));
        }
    }
}

// A warehouse movement with its document: the period fills classify it by code.
struct WMove {
    BKey key;
    int day;
    double kg, pcs;
    bool out; // taken from the place (an issue's row), else brought in
    const Doc *doc;
};

std::vector<WMove> warehouseMoves(const Model &m) {
    std::vector<WMove> out;
    for (const auto &d : m.docs)
        if (d.state == State::Posted)
            for (const auto &mv : docMoves(m, d))
                if (mv.key.kind == "GUDANG")
                    out.push_back({mv.key, mv.day, mv.kg, mv.pcs, mv.qout != 0 || mv.qout2 != 0, &d});
    return out;
}

// The column of a warehouse movement on "Info Mutasi Stok" (MASUK1..7 as 0..6, KELUAR1..9 as 7..15) and on
// the department's report (QTY1M..QTY7M as 0..6, QTY1K..QTY7K as 7..13): one classification, a dyeing order
// (no cone winding) with the other stock taken away by correction.
int infoColumn(const Doc &d) {
    const std::string &c = d.code;
    if (isReceipt(c))
        return c == "884" && d.kind == "DARI MITRA" ? 6 : std::stoi(c) - 881;
    if (d.order)
        return 12;
    static const std::map<std::string, int> out = {{"681", 7},  {"682", 8},  {"683", 9},  {"684", 10}, {"685", 11},
                                                   {"686", 12}, {"689", 13}, {"688", 14}, {"687", 15}};
    return out.at(c);
}
int reportColumn(const Doc &d) {
    const std::string &c = d.code;
    if (isReceipt(c)) {
        if (c == "881")
            return 0;
        if (c == "882" || c == "885")
            return 1;
        if (c == "884" && d.kind == "DARI MITRA")
            return 2;
        if (c == "883")
            return 3;
        return c == "886" ? 4 : 5;
    }
    if (d.order)
        return 13;
    static const std::map<std::string, int> out = {{"681", 7},  {"682", 8},  {"688", 9}, {"684", 10},
                                                   {"683", 11}, {"689", 11}, {"687", 12}};
    return out.count(c) ? out.at(c) : 13;
}

// The periods a step's fills are compared over: each starts on a day the sequence moved the warehouse's stock
// (so an opening read on the wrong day shows), and two fixed ones while nothing moved yet.
struct Period {
    int from, to;
    bool perColour;
};

std::vector<Period> periodsOf(const Model &m, int step) {
    std::vector<int> days;
    for (const auto &mv : warehouseMoves(m))
        days.push_back(mv.day);
    std::sort(days.begin(), days.end());
    days.erase(std::unique(days.begin(), days.end()), days.end());
    if (days.empty())
        return {{-45, 0, false}, {-5, 30, true}};
    const size_t n = days.size();
    const int a = days[size_t(step) % n], b = days[(size_t(step) * 5 + 1) % n];
    return {{a, std::min(a + 6, days.back()), step % 2 == 0}, {b, days.back(), step % 2 == 1}};
}

// The period fills of the warehouse against the model.
void checkFills(Sut &sut, const Model &m) {
    PgSession &s = *sut.admin;
    const auto moves = warehouseMoves(m);
    const auto all = allMoves(m);
    // Balances per item and colour (or item) summed over the stock places at the end of a day.
    const auto stock = [&](int day, bool perColour) {
        std::map<std::string, Balance> out;
        for (const auto &[k, v] : balances(all, day, "GUDANG")) {
            auto &b = out[k.item + (perColour ? " " + k.colour : "")];
            b.first += v.first;
            b.second += v.second;
        }
        return out;
    };
    const std::string colourName = "left join orvena_db3.warna_baru w on w.warna = f.warna and w.kd_warna in ('A01', 'B02')";
    for (const Period &p : periodsOf(m, sut.steps)) {
        const std::string span = " from day " + std::to_string(p.from) + " to " + std::to_string(p.to);
        const auto inPeriod = [&](const WMove &mv) { return mv.day >= p.from && mv.day <= p.to; };

        // "Info Mutasi Stok 2", per item or per colour: opening, in, out, closing.
        {
            const auto rows = s.rows(
                "select f.kd_item || case when $3::boolean then ' ' || coalesce(w.kd_warna, f.warna) else '' end, "
                "       f.awal1, f.awal2, f.masuk1, f.masuk2, f.keluar1, f.keluar2 "
                "from orvena_db3.finfo_mutasigw($1::date, $2::date, '30', 1, $3::boolean) f " + colourName +
                    " where f.kd_item like '30.1700%'",
                {sut.date(p.from), sut.date(p.to), p.perColour ? "true" : "false"});
            std::map<std::string, std::vector<double>> want, got;
            for (const auto &[k, v] : stock(p.from - 1, p.perColour))
                want[k] = {v.first, v.second, 0, 0, 0, 0};
            for (const auto &mv : moves)
                if (inPeriod(mv)) {
                    auto &f = want[mv.key.item + (p.perColour ? " " + mv.key.colour : "")];
                    f.resize(6);
                    f[mv.out ? 4 : 2] += std::fabs(mv.kg);
                    f[mv.out ? 5 : 3] += std::fabs(mv.pcs);
                }
            for (const auto &r : rows)
                got[r[0]] = {num(r[1]), num(r[2]), num(r[3]), num(r[4]), num(r[5]), num(r[6])};
            compareList(sut, std::string("Info Mutasi Stok 2 ") + (p.perColour ? "per colour" : "per item") + span,
                        want, got, rows);
        }

        // "Info Mutasi Stok", page "Mutasi Per Konstruksi": per item and colour, the book opening (the stock
        // places and the yarn then at the doubling partner), every column, the yarn at the partner on its own.
        {
            s.exec("call orvena_db3.proc_mutasigw_benang_info1_23($1::date, $2::date, 1, '30')",
                   {sut.date(p.from), sut.date(p.to)});
            const auto rows = s.rows(
                "select f.kd_item || ' ' || coalesce(w.kd_warna, f.warna), f.awal1, f.awal2, f.masuk1, f.masuk2, "
                "       f.masuk3, f.masuk4, f.masuk5, f.masuk6, f.masuk7, f.keluar1, f.keluar2, f.keluar3, f.keluar4, "
                "       f.keluar5, f.keluar6, f.keluar7, f.keluar8, f.keluar9, f.awal_doubling1, f.awal_doubling2 "
                "from orvena_db3.vinfomutasigw1_detail f " + colourName + " where f.kd_item like '30.1700%'");
            std::map<std::string, std::vector<double>> want, got;
            const auto figures = [&](const std::string &k) -> std::vector<double> & {
                auto &f = want[k];
                f.resize(20);
                return f;
            };
            for (const auto &[k, v] : stock(p.from - 1, true)) {
                figures(k)[0] += v.first;
                figures(k)[1] += v.second;
            }
            for (const auto &mv : moves) {
                const std::string k = mv.key.item + " " + mv.key.colour;
                // yarn at the doubling partner: sent with 689, back with 885
                if (mv.day < p.from && (mv.doc->code == "689" || mv.doc->code == "885")) {
                    figures(k)[0] -= mv.kg;
                    figures(k)[1] -= mv.pcs;
                    figures(k)[18] -= mv.kg;
                    figures(k)[19] -= mv.pcs;
                }
                if (inPeriod(mv)) {
                    const int c = infoColumn(*mv.doc);
                    figures(k)[2 + c] += c < 7 ? mv.kg : -mv.kg;
                }
            }
            for (const auto &r : rows) {
                auto &g = got[r[0]];
                for (size_t i = 1; i < r.size(); ++i)
                    g.push_back(num(r[i]));
            }
            compareList(sut, "Info Mutasi Stok, Mutasi Per Konstruksi" + span, want, got, rows);
        }

        // "Info Mutasi Stok", page "Mutasi Per Warna": the opening row (the year's opening and the movement to the
        // day before the start) and one row per ledger line of the period.
        {
            s.exec("call orvena_db3.proc_temp_mutasi_gw($1::date, $2::date)", {sut.date(p.from), sut.date(p.to)});
            const auto rows = s.rows(
                "select kd_item || ' ' || coalesce(kd_warna, ''), sum(coalesce(awal_thn, 0)), "
                "       sum(coalesce(awal_thn, 0) + coalesce(awal_tgl, 0)), "
                "       sum(coalesce(qty_in, 0)), sum(coalesce(qty_out, 0)), sum(coalesce(qty_in2, 0)), "
                "       sum(coalesce(qty_out2, 0)), count(*) filter (where keterangan <> 'SALDO AWAL') "
                "from orvena_db3.temp_mutasi_gw where kd_item like '30.1700%' group by 1");
            const int yearEnd = int(sut.today.daysTo(QDate(sut.today.addDays(p.from).year() - 1, 12, 31)));
            std::map<std::string, std::vector<double>> want, got;
            for (const auto &[k, v] : stock(yearEnd, true))
                want[k] = {v.first, 0, 0, 0, 0, 0, 0};
            for (const auto &[k, v] : stock(p.from - 1, true)) {
                want[k].resize(7);
                want[k][1] = v.first;
            }
            for (const auto &mv : moves)
                if (inPeriod(mv)) {
                    auto &f = want[mv.key.item + " " + mv.key.colour];
                    f.resize(7);
                    f[mv.out ? 3 : 2] += std::fabs(mv.kg);
                    f[mv.out ? 5 : 4] += std::fabs(mv.pcs);
                    f[6] += 1;
                }
            for (const auto &r : rows)
                got[r[0]] = {num(r[1]), num(r[2]), num(r[3]), num(r[4]), num(r[5]), num(r[6]), num(r[7])};
            compareList(sut, "Info Mutasi Stok, Mutasi Per Warna" + span, want, got, rows);
        }

        // The department's stock-movement report of the warehouse: per construction, the stock places' opening,
        // the columns, the closing, kilograms; as the screen reads it, and as its fill stores it for the session.
        s.exec("call orvena_db3.proc_lap_mut_stok_p1_gw($1::date, $2::date)", {sut.date(p.from), sut.date(p.to)});
        const struct {
            std::string how, source;
            PgSession::Params params;
        } reports[] = {{"read", "orvena_db3.flap_mut_stok_p1('GW', $1::date, $2::date)",
                        {sut.date(p.from), sut.date(p.to)}},
                       {"filled", "orvena_db3.lap_mut_stok_p1", {}}};
        for (const auto &[how, source, params] : reports) {
            const auto rows = s.rows(
                "select substr(nama_konstruksi, 7), qtyawal, qty1m, qty2m, qty3m, qty4m, qty5m, qty6m, qty7m, "
                "       qty1k, qty2k, qty3k, qty4k, qty5k, qty6k, qty7k, qtyakhir "
                "from " + source + " where nama_konstruksi like 'MODEL 1700%'",
                params);
            std::map<std::string, std::vector<double>> want, got;
            const auto figures = [&](const std::string &k) -> std::vector<double> & {
                auto &f = want[k];
                f.resize(16);
                return f;
            };
            for (const auto &[k, v] : stock(p.from - 1, false))
                figures(k.substr(3))[0] += v.first;
            for (const auto &[k, v] : stock(p.to, false))
                figures(k.substr(3))[15] += v.first;
            for (const auto &mv : moves)
                if (inPeriod(mv)) {
                    const int c = reportColumn(*mv.doc);
                    figures(mv.key.item.substr(3))[1 + c] += c < 7 ? mv.kg : -mv.kg;
                }
            for (const auto &r : rows) {
                auto &g = got[r[0]];
                for (size_t i = 1; i < r.size(); ++i)
                    g.push_back(num(r[i]));
            }
            compareList(sut, "the department's stock-movement report of the warehouse (" + how + ")" + span, want,
                        got, rows);
        }
    }
}

// The movements of the posted documents only (the ledger's share; the issue notes are not ledger rows).
std::vector<Move> ledgerMoves(const Model &m) {
    std::vector<Move> out;
    for (const auto &d : m.docs)
        if (d.state == State::Posted)
            for (auto &mv : docMoves(m, d))
                out.push_back(mv);
    return out;
}

// Every invariant after a step; the first breach fails the sequence.
void checkInvariants(Sut &sut, const Model &m) {
    PgSession &s = *sut.admin;
    // The verifier's own checks, as scripts/db-verify runs them.
    for (const auto &r : s.rows("select pemeriksaan, selisih from orvena_db3.fverifikasi() where selisih <> 0"))
        RC_FAIL("db-verify: " + r[0] + ": " + r[1] + " keys differ");
    ++sut.checks;
    for (const auto &inv : summaryChecks()) {
        const auto rows = s.rows(inv.sql);
        ++sut.checks;
        if (!rows.empty())
            RC_FAIL(std::string("invariant broken: ") + inv.name + "\n" + render(rows));
    }

    // Which documents are posted, and that each exists as the model says.
    {
        std::map<std::string, std::string> ids;
        for (size_t i = 0; i < m.docs.size(); ++i)
            ids[m.docs[i].table] += (ids[m.docs[i].table].empty() ? "" : ",") + std::to_string(sut.ibukti[i]);
        std::map<std::pair<std::string, int>, std::string> posted;
        for (const auto &[table, list] : ids)
            for (const auto &r : s.rows("select ibukti, ispost from orvena_db3." + table +
                                            " where ibukti = any (('{' || $1 || '}')::integer[])",
                                        {list}))
                posted[{table, std::stoi(r[0])}] = r[1];
        for (size_t i = 0; i < m.docs.size(); ++i) {
            const Doc &d = m.docs[i];
            const auto it = posted.find({d.table, sut.ibukti[i]});
            const std::string got = it == posted.end() ? "" : it->second;
            const std::string want = d.state == State::Deleted ? "" : (d.state == State::Posted ? "1" : "0");
            ++sut.checks;
            if (got != want)
                RC_FAIL("doc#" + std::to_string(i) + " (" + d.code + ") posted flag '" + got + "', model '" + want + "'");
        }
    }

    // Numbers gapless per code and month: the numbers held by documents and those of deleted documents.
    for (const auto &[code, yymm] : sut.months) {
        const auto rows = s.rows(
            "select substr(no_nota, 10)::integer from (select no_nota from orvena_db3.bukti union all "
            "select no_nota from orvena_db3.bukti_mkl union all select no_nota from orvena_db3.bukti4 union all "
            "select no_nota from orvena_db3.bukti2) n "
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

    // Every balance on every day: the database's equal the model's.
    const auto ledger = ledgerMoves(m);
    compareSeries(sut, "warehouse",
                  series(s.rows("with k as (select kd_sub_lokasi, kd_item, coalesce(kd_warna, '') kd_warna, "
                                "                  tgl::date - current_date d, sum(qty_in - qty_out) kg, "
                                "                  sum(qty_in2 - qty_out2) pcs "
                                "           from orvena_db3.kartu_stok where kd_lokasi = '30' and sumber <> 'J' "
                                "             and kd_item like '30.1700%' group by 1, 2, 3, 4) "
                                "select kd_sub_lokasi, kd_item, kd_warna, '', d, sum(kg) over w, sum(pcs) over w "
                                "from k window w as (partition by kd_sub_lokasi, kd_item, kd_warna order by d)"),
                         "GUDANG", false),
                  ledger, [](const BKey &k) { return k.kind == "GUDANG"; });
    compareSeries(sut, "production figure",
                  series(s.rows("select jenis, kd_sub_lokasi, kd_item, kd_warna, no_batch, tgl - current_date, "
                                "       sum(kg) over w, sum(pcs) over w from orvena_db3.stok_produksi_hari "
                                "where kd_item like '__.1700%' "
                                "window w as (partition by jenis, kd_sub_lokasi, kd_item, kd_warna, no_batch "
                                "             order by tgl)"),
                         "", true),
                  ledger, [](const BKey &k) { return among(k.kind, {"A", "G", "C", "K", "L"}); });
    compareSeries(sut, "jet-dyeing balance",
                  series(s.rows("with k as (select 'J' || left(coalesce(kd_item1, kd_item2), 3) s, kd_konstruksi, "
                                "                  coalesce(satuan, '') u, coalesce(kd_warna, '') w, "
                                "                  coalesce(no_order, '') o, tgl::date - current_date d, "
                                "                  sum(qty_in - qty_out) kg, sum(qty_in2 - qty_out2) pcs "
                                "           from orvena_db3.kartu_stok where sumber = 'J' and kd_konstruksi like 'JM%' "
                                "           group by 1, 2, 3, 4, 5, 6) "
                                "select s, kd_konstruksi, u, w, o, d, sum(kg) over x, sum(pcs) over x from k "
                                "window x as (partition by s, kd_konstruksi, u, w, o order by d)"),
                         "", true),
                  ledger, [](const BKey &k) { return k.kind[0] == 'J'; });

    // The balances' totals as the guards read them, and the issue notes' totals.
    {
        std::map<std::string, std::vector<double>> want, got;
        for (const auto &mv : ledger)
            if (mv.key.kind != "GUDANG") {
                auto &f = want[mv.key.text()];
                f.resize(2);
                f[0] += mv.kg;
                f[1] += mv.pcs;
            }
        for (const auto &n : m.notes)
            if (!n.deleted) {
                auto &f = want["notes BG-" + kBases[n.base]];
                f.resize(2);
                f[0] += n.kg;
            }
        const auto rows = s.rows(
            "select jenis || ' ' || kd_sub_lokasi || ' ' || kd_item || case when kd_warna <> '' then ' ' || kd_warna "
            "       else '' end || case when no_batch <> '' then ' ' || no_batch else '' end, kg, pcs "
            "from orvena_db3.stok_produksi where kd_item like '__.1700%' "
            "union all select 'J' || saldo || ' ' || kd_konstruksi || ' ' || satuan || case when kd_warna <> '' "
            "       then ' ' || kd_warna else '' end || ' ' || no_order, qty_in - qty_out, qty_in2 - qty_out2 "
            "from orvena_db3.stok_jetdyeing where kd_konstruksi like 'JM%' "
            "union all select 'notes ' || kd_barang, qty, 0 from orvena_db3.bon_barang_total "
            "where id_bag = 'H' and id_sub_bag = 'A' and kd_barang like 'BG-1700%'");
        for (const auto &r : rows)
            got[r[0]] = {num(r[1]), num(r[2])};
        compareList(sut, "totals of the balances", want, got, rows);
    }

    // No balance a guard keeps goes below nothing on any day, in the unit it is guarded in.
    {
        const auto all = allMoves(m);
        std::map<BKey, std::map<int, Balance>> deltas;
        for (const auto &mv : all) {
            auto &d = deltas[mv.key][mv.day];
            d.first += mv.kg;
            d.second += mv.pcs;
        }
        for (const auto &[k, perDay] : deltas) {
            Balance b{0, 0};
            for (const auto &[day, d] : perDay) {
                b.first += d.first;
                b.second += d.second;
                const bool pcs = checksPcs(k.kind) && !m.unpromised.count({k, true});
                const bool kg = checksKg(k.kind) && !m.unpromised.count({k, false});
                const bool below = k.kind == "A" ? b.first < -0.0001 - 1e-9
                                                 : (kg && r4(b.first) < 0) || (pcs && r4(b.second) < 0);
                ++sut.checks;
                if (below)
                    RC_FAIL(k.text() + " below nothing at day " + std::to_string(day) + ": " + fmt(r4(b.first)) +
                            " kg / " + fmt(r4(b.second)) + " pcs");
            }
        }
    }

    // The grey yarn in process as the guard reads it: the lowest from a day on, notes and ledger together.
    for (int base = 0; base < int(kBases.size()); ++base)
        for (int day : {-30, 0}) {
            const std::string it = item("10", base);
            const double got = num(s.scalar("select kg from orvena_db3.fstok_grey_terendah($1, $2::date)",
                                            {it, sut.date(day)}));
            const double want = lowest(allMoves(m), {"G", "10-10000", it, "", ""}, day).first;
            ++sut.checks;
            if (std::fabs(got - want) > 5e-5)
                RC_FAIL("fstok_grey_terendah(" + it + ", day " + std::to_string(day) + ") is " + fmt(got) +
                        ", model " + fmt(r4(want)));
        }

    // The issue screens' stock list at a few days equals the model.
    const auto all = allMoves(m);
    for (int day : {-20, 0, 20}) {
        const auto rows = s.rows("select kd_item || ' ' || kd_warna || ' ' || kd_sub_lokasi, qty, qty2 "
                                 "from orvena_db3.flist_stok_keluar($1::date, '30', '30', '', '') "
                                 "where kd_item like '30.1700%'",
                                 {sut.date(day)});
        std::map<std::string, std::vector<double>> want, got;
        for (const auto &[k, v] : balances(all, day, "GUDANG"))
            want[k.item + " " + k.colour + " " + k.place] = {v.first, v.second};
        for (const auto &r : rows)
            got[r[0]] = {num(r[1]), num(r[2])};
        compareList(sut, "flist_stok_keluar at day " + std::to_string(day), want, got, rows);
    }

    // The 681 list of the day as the screen reads it, and over the session's fill, per item, colour and stock
    // place (kilograms).
    for (int day : {0, 20}) {
        s.exec("call orvena_db3.proc_temp_lookup_gw($1::date, $1::date)", {sut.date(day)});
        const struct {
            std::string list;
            PgSession::Params params;
        } lists[] = {{"flist_stok_681($1::date, '', '')", {sut.date(day)}}, {"flist_stok_681('', '')", {}}};
        for (const auto &[list, params] : lists) {
            const auto rows = s.rows("select kd_item || ' ' || kd_warna || ' ' || kd_sub_lokasi, qty "
                                     "from orvena_db3." + list + " where kd_item like '30.1700%'",
                                     params);
            std::map<std::string, std::vector<double>> want, got;
            for (const auto &[k, v] : balances(all, day, "GUDANG"))
                want[k.item + " " + k.colour + " " + k.place] = {v.first};
            for (const auto &r : rows)
                got[r[0]] = {num(r[1])};
            compareList(sut, list + " at day " + std::to_string(day), want, got, rows);
        }
    }

    // The dyeing orders' list: per place, item and colour, batch "-", rows holding kilograms.
    {
        const auto rows = s.rows("select kd_item || ' ' || kd_warna || ' ' || no_batch || ' ' || kd_sub_lokasi, qty, qty2 "
                                 "from orvena_db3.flist_stok_order($1::date, '30', '', '') "
                                 "where kd_item like '30.1700%'",
                                 {sut.date(0)});
        std::map<std::string, std::vector<double>> want, got;
        for (const auto &[k, v] : balances(all, 0, "GUDANG"))
            if (v.first > 0)
                want[k.item + " " + k.colour + " - " + k.place] = {v.first, v.second};
        for (const auto &r : rows)
            got[r[0]] = {num(r[1]), num(r[2])};
        compareList(sut, "flist_stok_order at day 0", want, got, rows);
    }

    // The stage lists per colour and batch: the hand-over lists (795/796) and the corrections' lists (804/807)
    // of the stock places, the drying supply of the 793 list.
    for (const std::string stage : {"21", "22"})
        for (int day : {-20, 10}) {
            const auto rows = s.rows(
                "select 'H ' || kd_item || ' ' || kd_warna || ' ' || no_batch || ' ' || kd_sub_lokasi, qty, qty2 "
                "from orvena_db3.fstok_serah_terima($1::date, $2, $2, null, false, 0) where kd_item like '__.1700%' "
                "union all "
                "select 'K ' || kd_item || ' ' || kd_warna || ' ' || no_batch || ' ' || kd_sub_lokasi, qty, qty2 "
                "from orvena_db3.fstok_koreksi_celup($1::date, $2, $2, '') where kd_item like '__.1700%'",
                {sut.date(day), stage});
            std::map<std::string, std::vector<double>> want, got;
            for (const auto &[k, v] : balances(all, day, "L"))
                if (k.place.substr(0, 2) == stage) {
                    const std::string key = k.item + " " + k.colour + " " + k.batch + " " + k.place;
                    if (r4(v.second) != 0)
                        want["H " + key] = {v.first, v.second};
                    want["K " + key] = {v.first, v.second};
                }
            for (const auto &r : rows)
                got[r[0]] = {num(r[1]), num(r[2])};
            compareList(sut, "the hand-over and correction lists of stage " + stage + " at day " + std::to_string(day),
                        want, got, rows);
        }
    {
        const auto rows = s.rows("select b || ' ' || kd_warna || ' ' || no_batch, qty, qty2 "
                                 "from unnest(array['22.17001', '22.17002']) b "
                                 "cross join lateral orvena_db3.fpasokan_pengering('22', b, 0)");
        std::map<std::string, std::vector<double>> want, got;
        for (const auto &[k, v] : balances(all, 1 << 20, "K"))
            if (r4(v.first) != 0)
                want[k.item + " " + k.colour + " " + k.batch] = {v.first, v.second};
        for (const auto &r : rows)
            got[r[0]] = {num(r[1]), num(r[2])};
        compareList(sut, "fpasokan_pengering", want, got, rows);
    }

    // The jet-dyeing lists: the open balances of the orders and results as of now, in metres.
    {
        const bool pastTen = s.scalar("select localtime >= time '10:00'") == "t";
        const auto rows = s.rows("select '810 ' || kd_konstruksi || ' ' || coalesce(kd_warna, '') || ' ' || no_order, qty "
                                 "from orvena_db3.fsaldo_jetdyeing('810') where kd_konstruksi like 'JM%' union all "
                                 "select '811 ' || kd_konstruksi || ' ' || coalesce(kd_warna, '') || ' ' || no_order, qty "
                                 "from orvena_db3.fsaldo_jetdyeing('811') where kd_konstruksi like 'JM%'");
        std::map<std::string, std::vector<double>> want, got;
        for (const auto &mv : ledger)
            if (mv.key.kind[0] == 'J' && (mv.day < 0 || (mv.day == 0 && pastTen))) {
                auto &f = want[mv.key.kind.substr(1) + " " + mv.key.place + " " + mv.key.colour + " " + mv.key.batch];
                f.resize(1);
                f[0] += mv.pcs;
            }
        for (const auto &r : rows)
            got[r[0]] = {num(r[1])};
        compareList(sut, "fsaldo_jetdyeing", want, got, rows);
    }

    checkFills(sut, m);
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
    std::string label = what.str().substr(0, what.str().find(' '));
    if (a.kind == Kind::Produce || a.kind == Kind::Jet || a.kind == Kind::Rule)
        label += " " + a.code;
    const auto outcome = [&](bool accepted, const std::string &detail = "") {
        ++sut.tally[label + (accepted ? " accepted" : " refused")];
        if (accepted != e.accepted)
            RC_FAIL(what.str() + ": database " + (accepted ? "accepted" : "refused") + ", model expected " +
                    (e.accepted ? "acceptance" : "refusal") + (detail.empty() ? "" : " (" + detail + ")"));
    };
    const auto must = [&](bool ok, const std::string &detail) {
        if (!ok)
            RC_FAIL(what.str() + ": " + detail);
    };

    // Postings the model checks against later movements of what they take.
    {
        std::vector<Doc> posting;
        if (a.kind == Kind::Post)
            posting.push_back(m.docs[a.doc]);
        else if (a.now && (a.kind == Kind::Produce || a.kind == Kind::Issue || a.kind == Kind::Order ||
                           a.kind == Kind::Jet || a.kind == Kind::Rule))
            posting = docsOf(a);
        for (const auto &d : posting)
            if (backdated(m, d))
                ++sut.tally[std::string("(backdated posting, model ") + (e.accepted ? "accepts)" : "refuses)")];
    }
    switch (a.kind) {
    case Kind::Produce:
    case Kind::Receipt:
    case Kind::Issue:
    case Kind::Order:
    case Kind::Jet:
    case Kind::Rule: {
        for (const Doc &d : docsOf(a)) {
            std::optional<PgSession::Failure> why;
            const int id = saveDocument(keeper(sut, d), d, sut.stamp(d.day), "", d.state == State::Posted, &why);
            outcome(id != 0, why ? why->message : "");
            if (!id)
                break;
            sut.ibukti.push_back(id);
            if (d.numbered)
                noteMonth(sut, d.code, d.day);
        }
        break;
    }
    case Kind::Receive796: {
        const std::string number = numberOf(sut, m, a.doc);
        Doc d;
        d.code = "881";
        d.table = "bukti4";
        std::optional<PgSession::Failure> why;
        const int id = saveDocument(*sut.op, d, sut.stamp(a.day), number, false, &why);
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
        // The clerk types the other number and fetches: a plain change of the reference is refused once the
        // receipt holds lines.
        const std::string number = numberOf(sut, m, a.doc2);
        std::string result;
        std::optional<std::string> refusal;
        try {
            result = sut.op->scalar("select hasil from orvena_db3.fambil_terima($1::integer, $2)",
                                    {std::to_string(sut.ibukti[a.doc]), number});
        } catch (const std::exception &failure) {
            refusal = failure.what();
        }
        outcome(!refusal, refusal.value_or(""));
        if (refusal)
            break;
        if (result != e.fetch)
            RC_FAIL(what.str() + ": fetch gave " + (result.empty() ? "nothing" : result) + ", model " + e.fetch);
        break;
    }
    case Kind::Post: {
        const Doc &d = m.docs[a.doc];
        const auto f = keeper(sut, d).attempt("update orvena_db3." + d.table +
                                                  " set ispost = '1' where ibukti = $1::integer",
                                              {std::to_string(sut.ibukti[a.doc])});
        if (!f)
            noteMonth(sut, d.code, d.day);
        outcome(!f, f ? f->message : "");
        break;
    }
    case Kind::Delete: {
        const Doc &d = m.docs[a.doc];
        const std::string number = numberOf(sut, m, a.doc);
        const auto f = keeper(sut, d).attempt("delete from orvena_db3." + d.table + " where ibukti = $1::integer",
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
    case Kind::Note: {
        if (a.variant == 0) {
            const std::string id = sut.admin->scalar(
                "insert into krdl02.bon_barang (no_bon, tgl, id_bag, id_sub_bag, kd_barang, qty) "
                "values ($1, $2::timestamp, 'H', 'A', $3, $4::numeric) returning ibon",
                {"BON-MS" + std::to_string(++sut.notes), sut.stamp(a.day), "BG-" + a.line.item.substr(3), fmt(a.line.kg)});
            sut.ibon.push_back(std::stoi(id));
            outcome(true);
        } else {
            const auto f = sut.admin->attempt("delete from krdl02.bon_barang where ibon = $1::integer",
                                              {std::to_string(sut.ibon[a.doc])});
            outcome(!f, f ? f->message : "");
        }
        break;
    }
    case Kind::Master: {
        const auto f = sut.boss->attempt("update orvena_db3.sub_lokasi set jns_lokasi = case jns_lokasi "
                                         "when 'PROSES' then 'LOKASI' else 'PROSES' end where kd_sub_lokasi = $1",
                                         {a.place});
        outcome(!f, f ? f->message : "");
        break;
    }
    case Kind::Recode: {
        if (a.variant == 0) {
            const Doc &d = m.docs[a.doc];
            const auto f = keeper(sut, d).attempt("update orvena_db3." + d.table +
                                                      " set kd_transaksi = $2 where ibukti = $1::integer",
                                                  {std::to_string(sut.ibukti[a.doc]), a.code});
            outcome(!f, f ? f->message : "");
            break;
        }
        // An empty header may still change its code; it cannot be posted without lines.
        Doc d;
        d.code = a.resep;
        d.table = tableOf(a.resep);
        PgSession &s = keeper(sut, d);
        const auto made = s.attempt("insert into orvena_db3." + d.table +
                                        " (kd_transaksi, tgl, shift, grup, kd_div, status, ispost) "
                                        "values ($1, $2::timestamp, '1', 'A', '310', 'MUTASI', '0')",
                                    {a.resep, sut.stamp(a.day)});
        outcome(!made, made ? made->message : "");
        if (made)
            break;
        const std::string id = sut.admin->scalar("select max(ibukti) from orvena_db3." + d.table);
        const auto recoded = s.attempt("update orvena_db3." + d.table + " set kd_transaksi = $2 where ibukti = $1::integer",
                                       {id, a.code});
        must(!recoded, "the empty header's code could not change: " + (recoded ? recoded->message : ""));
        const auto posted = s.attempt("update orvena_db3." + d.table + " set ispost = '1' where ibukti = $1::integer",
                                      {id});
        must(posted.has_value(), "a header without lines was posted");
        const auto deleted = s.attempt("delete from orvena_db3." + d.table + " where ibukti = $1::integer", {id});
        must(!deleted, "the empty header could not be deleted: " + (deleted ? deleted->message : ""));
        break;
    }
    case Kind::YearStart: {
        const std::string year = std::to_string(a.year);
        if (a.now) {
            // Two supervisors at once: the second waits for the first, then both succeed.
            sut.sup->send("call orvena_db3.proc_saldo_awal_tahun(" + year + ", 'GW')");
            sut.sup2->send("call orvena_db3.proc_saldo_awal_tahun(" + year + ", 'GW')");
            const auto f1 = sut.sup->finish();
            const auto f2 = sut.sup2->finish();
            outcome(!f1 && !f2, f1 ? f1->message : f2 ? f2->message : "");
        } else {
            const auto f = sut.sup->attempt("call orvena_db3.proc_saldo_awal_tahun($1::integer, 'GW')", {year});
            outcome(!f, f ? f->message : "");
        }
        // The year's balances of the model's yarns: the stock at the end of the year before, per item and
        // colour over the stock places, once each.
        const int lastDay = int(sut.today.daysTo(QDate(a.year - 1, 12, 31)));
        std::map<std::pair<std::string, std::string>, double> want;
        for (const auto &[k, v] : balances(m, lastDay, "GUDANG"))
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
    case Kind::Odd: {
        // Tried inside a unit of work that is rolled back whatever happens: only the answer counts.
        bool accepted = false;
        std::string detail;
        if (a.variant == 6) {
            sut.admin->exec("begin");
            const auto f = sut.admin->attempt("insert into krdl02.bon_barang (no_bon, tgl, id_bag, id_sub_bag, "
                                              "kd_barang, qty) values ('BON-ODD', now(), 'H', 'A', 'BG-17001', 'NaN')");
            sut.admin->exec("rollback");
            accepted = !f;
            detail = f ? f->message : "";
        } else {
            Doc d;
            d.code = a.code;
            d.table = tableOf(a.code);
            d.kind = a.resep;
            d.lines = {a.line};
            std::optional<PgSession::Failure> why;
            const int id = saveDocument(*sut.op, d, a.variant == 1 ? "2999-12-31 10:00:00" : sut.stamp(a.day), "",
                                        true, &why, false);
            accepted = id != 0;
            detail = why ? why->message : "";
        }
        outcome(accepted, detail);
        break;
    }
    case Kind::ClientNumber: {
        PgSession &s = *sut.op;
        bool accepted = false;
        std::string detail;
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

template <typename T>
T weighted(const std::vector<std::pair<int, T>> &choices) {
    int total = 0;
    for (const auto &[w, c] : choices)
        total += w;
    int pick = any(0, total);
    for (const auto &[w, c] : choices) {
        if (pick < w)
            return c;
        pick -= w;
    }
    return choices.front().second;
}

double quantity() { return double(any(1, 400)) / 4.0; }

// A correction kind of the code as the rules name them; one time in eight one no rule names.
std::string correctionKind(const std::string &code) {
    std::vector<std::string> kinds;
    for (const auto &r : moveRules())
        if (r.code == code)
            kinds.insert(kinds.end(), r.kinds.begin(), r.kinds.end());
    if (kinds.empty() || any(0, 8) == 0)
        return oneOf(kUnknownKinds);
    return oneOf(kinds);
}

// The last day of the year nearest today (days from today): documents dated on it and on the day after,
// the first of the next year, are what a year start must tell apart.
int yearEnd() {
    const QDate today = QDate::currentDate();
    const int year = today.month() >= 7 ? today.year() : today.year() - 1;
    return int(today.daysTo(QDate(year, 12, 31)));
}

// One time in five a document's day is the last day of that year or the first of the next.
int documentDay(int lo, int hi) {
    if (any(0, 5) == 0)
        return yearEnd() + any(0, 2);
    return any(lo, hi);
}

// As a clerk picks from the list of what the document takes from: three times in five a key holding
// something on the document's day, and a share of what it holds (posting checks again, against every later
// day); otherwise the quantity typed stays.
void pickFromList(const Model &m, Action &a) {
    if (any(0, 5) >= 3)
        return;
    const Doc d = docsOf(a).back();
    const auto keys = checkedKeys(docMoves(m, d), d, true);
    if (keys.empty())
        return;
    const BKey taken = keys.begin()->first;
    const auto all = allMoves(m);
    const auto fits = [&](const BKey &k, const Balance &v) {
        return (k.kind == "GUDANG" || k.place == taken.place) && k.kind == taken.kind &&
               k.item.substr(0, 3) == taken.item.substr(0, 3) && (checksKg(k.kind) ? v.first > 0 : true) &&
               (checksPcs(k.kind) ? v.second >= 1 : true);
    };
    std::vector<std::pair<BKey, Balance>> held;
    // One time in two a key a document took from on a later day, picked on a day before that: the backdated
    // posting the guards check against every later day.
    if (any(0, 2) == 0) {
        std::vector<const Move *> takes;
        for (const auto &mv : all)
            if (mv.key.kind == taken.kind && mv.kg + mv.pcs < 0 && mv.day > -60)
                takes.push_back(&mv);
        if (!takes.empty()) {
            const Move &t = *takes[any(0, int(takes.size()))];
            const int day = any(-60, t.day);
            const auto v = balances(all, day, t.key.kind);
            if (v.count(t.key) && fits(t.key, v.at(t.key))) {
                a.day = day;
                held.push_back({t.key, v.at(t.key)});
            }
        }
    }
    if (held.empty())
        for (const auto &[k, v] : balances(all, a.day, taken.kind))
            if (fits(k, v))
                held.push_back({k, v});
    if (held.empty())
        return;
    const auto &[k, v] = held[any(0, int(held.size()))];
    Line &l = a.line;
    const double signKg = l.kg < 0 ? -1 : 1, signPcs = l.pcs < 0 ? -1 : 1;
    if (k.kind[0] == 'J') {
        l.item = k.place;
        l.order = k.batch;
        if (!k.colour.empty())
            l.colour = k.colour;
    } else {
        l.item = l.item.substr(0, 3) + k.item.substr(3, 5);
        if (!k.colour.empty() && !l.colour.empty())
            l.colour = k.colour;
        if (!k.batch.empty() && !l.batch.empty())
            l.batch = k.batch;
        if (k.kind == "GUDANG")
            l.place2 = k.place;
    }
    // kilograms and pieces as one share of what the key holds, or (one time in three) each its own share,
    // so that a balance checked in both units runs short in one of them only
    const int share = any(1, 5);
    const int sharePcs = any(0, 3) == 0 ? any(1, 6) : share;
    if (checksPcs(k.kind) && !checksKg(k.kind)) {
        l.pcs = std::max(1.0, std::floor(v.second * sharePcs / 4));
        l.kg = r4(l.pcs * kRatio * share / sharePcs);
    } else {
        l.kg = r4(v.first * share / 4);
        l.pcs = k.kind[0] == 'J' ? r4(v.second * sharePcs / 4)
                                 : std::round((k.kind == "GUDANG" ? v.second * sharePcs / 4 : l.kg / kRatio));
    }
    l.kg *= signKg;
    l.pcs *= signPcs;
}

Action generate(const Model &m) {
    using namespace rc;
    const Kind kind = weighted<Kind>({{8, Kind::Produce},  {5, Kind::Receipt},   {4, Kind::Receive796},
                                      {3, Kind::Refetch},  {6, Kind::Issue},     {2, Kind::Order},
                                      {4, Kind::Jet},      {2, Kind::Note},      {10, Kind::Post},
                                      {2, Kind::Delete},   {3, Kind::Unpost},    {2, Kind::Request},
                                      {2, Kind::Release},  {1, Kind::Lock},      {1, Kind::YearStart},
                                      {1, Kind::Hostile},  {3, Kind::Odd},       {1, Kind::ClientNumber},
                                      {1, Kind::Recode},   {1, Kind::Master},    {5, Kind::Rule}});
    Action a;
    a.kind = kind;
    const int base = any(0, int(kBases.size()));
    const int colour = any(0, int(kColours.size()));
    a.day = any(-60, 26);
    const auto anyDoc = [&](const std::function<bool(const Doc &)> &f) {
        const auto v = docsWhere(m, f);
        RC_PRE((!v.empty()));
        return oneOf(v);
    };
    switch (kind) {
    case Kind::Produce: {
        a.code = weighted<std::string>({{3, "791"}, {2, "794"}, {2, "792"}, {2, "795"}, {2, "793"}, {3, "796"},
                                        {1, "797"}, {1, "798"}, {2, "799"}, {1, "804"}, {1, "807"}});
        a.now = any(0, 4) != 0;
        std::string batch = oneOf(kBatches);
        if (a.code == "796" && any(0, 2) == 0) {
            // a hand-over of a batch of its own, topped up just before by a correction of the drying stock
            a.variant = 1;
            a.now = true;
            batch = "H" + std::to_string(m.batches + 1);
        }
        if (among(a.code, {"799", "804", "807"}))
            a.resep = correctionKind(a.code);
        a.day = documentDay(-60, 26);
        const double kg = quantity();
        a.line = productionLine(a.code, a.resep, base, colour, batch, kg, std::round(kg / kRatio),
                                a.code == "797" || a.code == "798" ? any(0, 2) : 0);
        // a signed correction takes away one time in two; a winding result may weigh less than its tare
        if ((signedKind(a.code, a.resep) && any(0, 2) == 0) || (a.code == "791" && any(0, 8) == 0)) {
            a.line.kg = -a.line.kg;
            if (a.code != "791")
                a.line.pcs = -a.line.pcs;
        }
        if (a.variant == 0)
            pickFromList(m, a);
        break;
    }
    case Kind::Receipt: {
        a.code = oneOf<std::string>({"882", "883", "884", "885", "886"});
        if (a.code == "884" && any(0, 2) == 0 && runs(Rule::PartnerReturn))
            a.resep = "DARI MITRA";
        const double kg = quantity() * 4;
        // one time in three the pieces are not the kilograms at the usual ratio (cones of another weight)
        const double ratio = any(0, 3) == 0 ? kRatio * oneOf<double>({0.5, 2, 8}) : kRatio;
        a.day = documentDay(-60, 26);
        a.line = warehouseLine(a.code, base, colour, any(0, int(kPlaces.size())), kg, std::max(1.0, std::round(kg / ratio)));
        break;
    }
    case Kind::Rule: {
        // A rule of the table, of the codes the steps save (the archived codes, the other departments' places
        // and the fetched receipt 881 are the movement matrix's), and a document whose row it names.
        std::vector<const MoveRule *> pool;
        for (const auto &r : moveRules())
            if (r.colour.empty() &&
                (among(r.code, {"791", "792", "793", "794", "795", "796", "797", "798", "799", "804", "807", "681",
                                "682", "683", "684", "685", "686", "688", "689", "882", "883", "884", "885", "886",
                                "810", "811", "812", "813", "814"})))
                pool.push_back(&r);
        RC_PRE((!pool.empty()));
        const MoveRule &r = *oneOf(pool);
        a.code = r.code;
        a.now = any(0, 4) != 0;
        a.day = documentDay(-60, 26);
        if (!r.kinds.empty())
            a.resep = oneOf(r.kinds);
        const double kg = quantity();
        const double pcs = std::max(1.0, std::round(kg / kRatio));
        if (tableOf(a.code) == "bukti2") {
            a.line.item = oneOf(kConstructions);
            a.line.order = oneOf(kOrders);
            if (a.code == "811" || a.code == "812")
                a.line.colour = kColours[colour];
            a.line.pcs = quantity() * 4;
            a.line.kg = r4(a.line.pcs / 4);
        } else {
            const std::string place =
                !r.places.empty() ? oneOf(r.places)
                                  : r.stage == "30" ? oneOf(kPlaces) : r.stage + "-00000";
            if (tableOf(a.code) == "bukti4") {
                a.line = warehouseLine(a.code, base, colour, 0, kg, pcs);
                (isReceipt(a.code) ? a.line.place : a.line.place2) = place;
            } else {
                const bool drying = r.stage == "22" || place.rfind("22", 0) == 0;
                a.line = productionLine(a.code, a.resep, base, colour, oneOf(kBatches), kg, pcs,
                                        (a.code == "797" || a.code == "798") && drying ? 1 : 0);
                // the rule's row at the rule's place: the source of a transfer for an outgoing rule, its
                // destination for an incoming one; the line's place otherwise
                if (among(a.code, {"794", "795", "797", "798"}) && r.arah == "IN")
                    a.line.place2 = place;
                else if (!(among(a.code, {"792", "793"}) && r.arah == "OUT"))
                    a.line.place = place;
            }
            // a signed quantity takes away one time in two
            if (r.signKg == "±" && any(0, 2) == 0) {
                a.line.kg = -a.line.kg;
                if (r.signPcs == "±")
                    a.line.pcs = -a.line.pcs;
            }
        }
        pickFromList(m, a);
        break;
    }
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
    case Kind::Order: {
        a.code = kind == Kind::Order ? "687" : oneOf<std::string>({"681", "682", "683", "684", "685", "686", "688", "689"});
        const double kg = quantity();
        a.line = warehouseLine(a.code, base, colour, any(0, int(kPlaces.size())), kg, std::round(kg / kRatio));
        a.day = documentDay(-30, 26);
        a.now = any(0, 2) == 1;
        pickFromList(m, a);
        if (a.now && !runs(Rule::BackdatedIssue))
            RC_PRE((!backdated(m, docsOf(a).back())));
        break;
    }
    case Kind::Jet: {
        a.code = weighted<std::string>({{3, "810"}, {3, "811"}, {2, "812"}, {1, "813"}, {1, "814"}});
        a.now = any(0, 4) != 0;
        a.line.item = oneOf(kConstructions);
        a.line.order = oneOf(kOrders);
        if (a.code == "811" || a.code == "812")
            a.line.colour = kColours[colour];
        a.line.pcs = quantity() * 4;
        a.line.kg = r4(a.line.pcs / 4);
        pickFromList(m, a);
        break;
    }
    case Kind::Note:
        a.variant = any(0, 3) == 2 ? 1 : 0;
        if (a.variant == 0) {
            a.line.item = item("10", base);
            a.line.kg = quantity() * 2;
        } else {
            std::vector<int> open;
            for (size_t i = 0; i < m.notes.size(); ++i)
                if (!m.notes[i].deleted)
                    open.push_back(int(i));
            RC_PRE((!open.empty()));
            a.doc = oneOf(open);
        }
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
        // One time in three a posted hand-over an open receipt has fetched: that receipt may then not be posted.
        if (any(0, 3) == 0) {
            std::vector<int> fetched;
            for (const auto &r : m.docs)
                if (r.code == "881" && r.state == State::Open && r.source >= 0 &&
                    m.docs[r.source].state == State::Posted)
                    fetched.push_back(r.source);
            if (!fetched.empty()) {
                a.doc = oneOf(fetched);
                break;
            }
        }
        a.doc = anyDoc([](const Doc &d) { return d.state != State::Deleted && d.numbered; });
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
        // 0: NaN, 1: a date centuries ahead, 2: negative, 3: huge (beyond any plausible line), 4: negative
        // pieces on a result, 5: a production or toll document naming a warehouse place, 6: a NaN issue note,
        // 7: an issue line without item.
        a.variant = any(0, 8);
        RC_PRE((a.variant >= 3 || runs(a.variant == 1 ? Rule::ImplausibleDate : Rule::OddQuantity)));
        a.day = any(-10, 10);
        const double kg = a.variant == 0 ? std::nan("") : a.variant == 2 ? -quantity() : a.variant == 3 ? 1e15 : quantity();
        if (a.variant <= 3) {
            a.code = oneOf<std::string>({"882", "682", "796"});
            a.line = a.code == "796" ? productionLine("796", "", base, colour, "ODD", kg, 4)
                                     : warehouseLine(a.code, base, colour, any(0, 2), kg, 4);
            if (a.variant == 3)
                a.line.pcs = 1;
        } else if (a.variant == 4) {
            a.code = oneOf<std::string>({"791", "792", "793"});
            a.line = productionLine(a.code, "", base, colour, "ODD", kg, -4);
        } else if (a.variant == 5) {
            a.code = oneOf<std::string>({"796", "804", "797"});
            if (a.code == "804")
                a.resep = "KOREKSI2_OUT";
            a.line = warehouseLine("882", base, colour, 0, kg, 4);
            if (a.code == "797")
                a.line.place2 = "40-10000";
        } else if (a.variant == 7) {
            a.code = "682";
            a.line = warehouseLine(a.code, base, colour, 0, kg, 4);
            a.line.item.clear();
        }
        break;
    }
    case Kind::ClientNumber:
        RC_PRE((runs(Rule::ClientNumber)));
        a.variant = any(0, 2);
        if (a.variant == 0)
            a.doc = anyDoc([](const Doc &d) { return d.state != State::Deleted && d.numbered && d.table == "bukti"; });
        break;
    case Kind::Recode:
        a.variant = any(0, 2);
        if (a.variant == 0) {
            a.doc = anyDoc([](const Doc &d) { return d.state != State::Deleted; });
            const std::string table = m.docs[a.doc].table;
            static const std::map<std::string, std::vector<std::string>> family = {
                {"bukti", {"791", "792", "793", "794", "795", "796", "799", "804", "807"}},
                {"bukti4", {"881", "882", "884", "682", "686"}},
                {"bukti_mkl", {"797", "798"}},
                {"bukti2", {"810", "811", "812", "813", "814"}}};
            std::vector<std::string> others;
            for (const auto &c : family.at(table))
                if (c != m.docs[a.doc].code)
                    others.push_back(c);
            a.code = oneOf(others);
        } else {
            const auto pair = oneOf<std::pair<std::string, std::string>>(
                {{"794", "795"}, {"882", "682"}, {"797", "798"}, {"811", "812"}});
            a.resep = pair.first;
            a.code = pair.second;
            a.day = any(-30, 26);
        }
        break;
    case Kind::Master:
        a.place = oneOf(kMasterPlaces);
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
                RC_PRE((m.docs[a.doc].numbered && m.docs[a.doc].state != State::Deleted));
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
        case Kind::Recode:
            if (a.variant == 0)
                RC_PRE((docOk(a.doc) && m.docs[a.doc].state != State::Deleted &&
                        m.docs[a.doc].table == tableOf(a.code) && m.docs[a.doc].code != a.code));
            break;
        case Kind::Note:
            if (a.variant == 1)
                RC_PRE((a.doc >= 0 && a.doc < int(m.notes.size()) && !m.notes[a.doc].deleted));
            break;
        case Kind::Issue:
        case Kind::Order:
            if (a.now && !runs(Rule::BackdatedIssue))
                RC_PRE((!backdated(m, docsOf(a).back())));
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

// What every sequence starts from beside the fixture: for each yarn, ten days before the sequences' earliest
// day, grey yarn wound, handed over, dyed, handed over and dried, a warehouse receipt, a jet-dyeing order
// received and partly dyed; five days before today a share of each taken on to the next stage or out, and a
// hand-over to the warehouse fetched by a receipt not yet posted. So the steps that take from a stage find
// something there, and a step dated before those takings is a backdated posting from the first step on.
std::vector<Action> prelude() {
    std::vector<Action> out;
    const auto add = [&](Kind kind, const std::string &code, const Line &l, int day) {
        Action a;
        a.kind = kind;
        a.code = code;
        a.line = l;
        a.day = day;
        a.now = true;
        out.push_back(a);
    };
    for (int b = 0; b < int(kBases.size()); ++b) {
        add(Kind::Produce, "791", productionLine("791", "", b, b, "", 100, 80), -70);
        add(Kind::Produce, "794", productionLine("794", "", b, b, "", 60, 48), -70);
        add(Kind::Produce, "792", productionLine("792", "", b, b, "B1", 37.5, 30), -70);
        add(Kind::Produce, "795", productionLine("795", "", b, b, "B1", 25, 20), -70);
        add(Kind::Produce, "793", productionLine("793", "", b, b, "B1", 12.5, 10), -70);
        add(Kind::Receipt, "882", warehouseLine("882", b, b, 0, 200, 160), -70);
        Line order;
        order.item = kConstructions[b];
        order.order = kOrders[b];
        order.kg = 100;
        order.pcs = 400;
        add(Kind::Jet, "810", order, -70);
        order.colour = kColours[b];
        order.kg = 25;
        order.pcs = 100;
        add(Kind::Jet, "811", order, -70);

        add(Kind::Produce, "791", productionLine("791", "", b, b, "", 20, 16), -5);
        add(Kind::Produce, "794", productionLine("794", "", b, b, "", 20, 16), -5);
        add(Kind::Produce, "792", productionLine("792", "", b, b, "B1", 6.25, 5), -5);
        add(Kind::Produce, "795", productionLine("795", "", b, b, "B1", 6.25, 5), -5);
        add(Kind::Produce, "793", productionLine("793", "", b, b, "B1", 3.75, 3), -5);
        add(Kind::Issue, "682", warehouseLine("682", b, b, 0, 50, 40), -5);
        order.kg = 10;
        order.pcs = 40;
        add(Kind::Jet, "812", order, -5);
    }
    // a hand-over of dried yarn, fetched by a receipt that is not posted yet
    add(Kind::Produce, "796", productionLine("796", "", 0, 0, "B1", 3.75, 3), -5);
    Action receive;
    receive.kind = Kind::Receive796;
    receive.day = -4;
    out.push_back(receive); // of the hand-over just before
    return out;
}

// The rules of movement the database holds.
void loadRules(PgSession &s) {
    const auto split = [](const std::string &text) {
        std::vector<std::string> out;
        if (text.empty())
            return out;
        std::stringstream in(text);
        for (std::string part; std::getline(in, part, '|');)
            out.push_back(part);
        return out;
    };
    moveRules().clear();
    for (const auto &r : s.rows("select kd_transaksi, kelas, arah, kd_lokasi, jns_lokasi, tanda_kg, tanda_pcs, "
                                "coalesce(kd_warna, ''), coalesce(saldo, ''), "
                                "coalesce(array_to_string(jns_koreksi, '|'), ''), (tempat is null)::text, "
                                "coalesce(array_to_string(tempat, '|'), '') "
                                "from orvena_db3.aturan_gerak order by iaturan")) {
        MoveRule m{r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7], r[8], split(r[9]), r[10] == "true", split(r[11])};
        moveRules().push_back(m);
    }
}

// One fresh database per sequence, copied from a base that holds the demo department, the model's yarns and
// the prelude.
class ModelDatabase {
public:
    ModelDatabase() {
        PgSession server("dbname=postgres");
        const char *t = std::getenv("ZOROVERE_TEST_TEMPLATE");
        server.exec("drop database if exists " + quote(kBase) + " with (force)");
        server.exec("create database " + quote(kBase) + " template " + quote(t && *t ? t : "zorovere_template"));
        Sut sut;
        connect(sut, kBase);
        installFixture(*sut.admin);
        loadRules(*sut.admin);
        mStart.lockDay = int(sut.today.daysTo(QDate::fromString(
            QString::fromStdString(sut.admin->scalar("select transaksi::date::text from orvena_db3.tutup_buku")),
            "yyyy-MM-dd")));
        mStart.notes = {{0, -400, 150}, {1, -400, 150}}; // the fixture's grey yarn
        for (const auto &place : kMasterPlaces)
            if (sut.admin->scalar("select exists (select 1 from orvena_db3.kartu_stok where kd_sub_lokasi = $1)",
                                  {place}) == "t")
                mStart.usedElsewhere.insert(place);
        for (Action a : prelude()) {
            if (a.kind == Kind::Receive796)
                a.doc = int(mStart.docs.size()) - 1;
            runAction(mStart, sut, a);
            applyAction(mStart, a);
        }
        mIbukti = sut.ibukti;
        mMonths = sut.months;
    }
    ~ModelDatabase() {
        try {
            PgSession server("dbname=postgres");
            server.exec("drop database if exists " + quote(kBase) + " with (force)");
            server.exec("drop database if exists " + quote(kCase) + " with (force)");
        } catch (...) {
        }
    }
    // A fresh copy of the base for a sequence, and the model of what it holds.
    Model fresh(Sut &sut) {
        sut.admin.reset();
        sut.op.reset();
        sut.sup.reset();
        sut.sup2.reset();
        sut.boss.reset();
        PgSession server("dbname=postgres");
        server.exec("drop database if exists " + quote(kCase) + " with (force)");
        server.exec("create database " + quote(kCase) + " template " + quote(kBase));
        connect(sut, kCase);
        sut.ibukti = mIbukti;
        sut.months = mMonths;
        return mStart;
    }
    static constexpr const char *kBase = "test_db_model_base";
    static constexpr const char *kCase = "test_db_model_case";

private:
    static void connect(Sut &sut, const std::string &db) {
        sut.dbName = db;
        sut.admin = std::make_unique<PgSession>(conninfo(db));
        sut.op = std::make_unique<PgSession>(conninfo(db, "operator"));
        sut.sup = std::make_unique<PgSession>(conninfo(db, "supervisor"));
        sut.sup2 = std::make_unique<PgSession>(conninfo(db, "supervisor"));
        sut.boss = std::make_unique<PgSession>(conninfo(db, "admin"));
        sut.today = QDate::fromString(QString::fromStdString(sut.admin->scalar("select current_date::text")),
                                      "yyyy-MM-dd");
        sut.ibon.clear();
        for (const auto &r : sut.admin->rows("select ibon from krdl02.bon_barang where no_bon in ('BON-M1', 'BON-M2') "
                                             "order by no_bon"))
            sut.ibon.push_back(std::stoi(r[0]));
    }
    Model mStart;
    std::vector<int> mIbukti;
    std::set<std::pair<std::string, std::string>> mMonths;
};

struct Totals {
    long sequences = 0, steps = 0, checks = 0;
    std::map<std::string, long> tally;
};

} // namespace

TEST(Model, DepartmentKeepsItsPromises) {
    // Short run unless told otherwise; RC_PARAMS set by the caller wins. A run without a seed draws one and
    // prints it: give it back in RC_PARAMS to replay that run.
    std::string params = std::getenv("RC_PARAMS") ? std::getenv("RC_PARAMS")
                                                  : longRun() ? "max_success=40 max_size=120"
                                                              : "max_success=30 max_size=24";
    if (params.find("seed=") == std::string::npos && params.find("reproduce=") == std::string::npos) {
        const auto seed = std::random_device()() ^
                          std::uint64_t(std::chrono::system_clock::now().time_since_epoch().count());
        params += " seed=" + std::to_string(seed % 1000000007ULL);
    }
    setenv("RC_PARAMS", params.c_str(), 1);
    std::cout << "Model: RC_PARAMS=\"" << std::getenv("RC_PARAMS") << "\"" << std::endl;
    std::string excluded;
    for (Rule r : kNotYetHolding)
        if (!runs(r))
            excluded += std::string(excluded.empty() ? "" : ", ") + ruleName(r);
    std::cout << "Model: steps of these rules left out: " << (excluded.empty() ? "none" : excluded) << std::endl;

    ModelDatabase db;
    Totals totals;
    rc::detail::checkGTest([&]() {
        Sut sut;
        const Model m0 = db.fresh(sut);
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
