/*
 * Loads the rows of one SQL query into memory as QVariant rows with a current row, a
 * Browse/Edit/Insert state and typed Field objects, and writes edits back to one update table with
 * INSERT/UPDATE/DELETE. Dataset::Private holds all the state: the SQL with its parameters and
 * substitutions, the fields, the rows, an edit buffer with the row it started from, and
 * master/detail links. Opening builds the SQL (substitutions first, then named parameters made
 * positional, optionally wrapped for query-by-example), runs it on the Connection, rebuilds the
 * fields from the result columns and runs calcFields on each row. Field::setValue writes into the
 * buffer and post() writes the buffer in a transaction and stores the row read back. Moving and
 * appending first post or cancel pending edits here and in the details, and a detail reopens when
 * its master's link value changes.
 */
#include "dataset.h"

#include "formats.h"

#include <QHash>
#include <QLocale>
#include <QPointer>
#include <QRegularExpression>

#include <cmath>

namespace {

// Names of parameters, substitutions, conditions and fields are all matched in this form: trimmed,
// lower case, with one leading colon dropped, so ":Kode " and "kode" are one key.
QString normalName(const QString &name) {
    QString n = name.trimmed().toLower();
    if (n.startsWith(QLatin1Char(':')))
        n.remove(0, 1);
    return n;
}

// Takes the QVariant type that Connection gives the column and picks the field type for it; any
// type not listed, text included, becomes Text.
FieldType fieldTypeOf(const ResultColumn &column) {
    switch (column.variantType()) {
    case QMetaType::Bool:
        return FieldType::Boolean;
    case QMetaType::LongLong:
        return FieldType::Integer;
    case QMetaType::Double:
        return FieldType::Numeric;
    case QMetaType::QDate:
        return FieldType::Date;
    case QMetaType::QDateTime:
        return FieldType::DateTime;
    case QMetaType::QTime:
        return FieldType::Time;
    default:
        return FieldType::Text;
    }
}

// The reverse of fieldTypeOf. The return after the switch is reached only for a value outside the
// enum.
QMetaType::Type metaTypeOf(FieldType type) {
    switch (type) {
    case FieldType::Text:
        return QMetaType::QString;
    case FieldType::Integer:
        return QMetaType::LongLong;
    case FieldType::Numeric:
        return QMetaType::Double;
    case FieldType::Date:
        return QMetaType::QDate;
    case FieldType::DateTime:
        return QMetaType::QDateTime;
    case FieldType::Time:
        return QMetaType::QTime;
    case FieldType::Boolean:
        return QMetaType::Bool;
    }
    return QMetaType::QString;
}

// A null QVariant that still carries the field's type, so an empty cell keeps its type the way an
// SQL NULL from Connection does.
QVariant nullOf(FieldType type) {
    return QVariant(QMetaType(metaTypeOf(type)));
}

// Any integer or floating QVariant counts as a number here. sameValue uses this to compare numbers
// as doubles, and convert uses it to accept integer values for Integer fields.
bool isNumberType(int typeId) {
    switch (typeId) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

// Rounds half away from zero at `scale` decimals, working from the shortest decimal form of the double so
// that 2.675 (stored as 2.67499999...) rounds to 2.68 as the user typed it.
double roundToScale(double value, int scale) {
    if (scale < 0 || !std::isfinite(value))
        return value;
    // Example: value -2.675, scale 2. The text is "2.675" and point is 1, giving three decimals,
    // which is more than 2. The digit at 1+1+2 is '5', so up is true. The truncated text "2.67"
    // plus 0.01 gives 2.68, and the sign is put back to give -2.68.
    const QString text = QString::number(std::fabs(value), 'f', QLocale::FloatingPointShortest);
    const int point = text.indexOf(QLatin1Char('.'));
    // With no point, or no more decimals than the scale, there is nothing to round, and the double
    // is returned untouched.
    if (point < 0 || text.size() - point - 1 <= scale)
        return value;
    const bool up = text[point + 1 + scale] >= QLatin1Char('5');
    // With scale 0 only the digits before the point are kept: 2.5 becomes "2", and adding 10^0
    // gives 3.
    double truncated = text.left(scale == 0 ? point : point + 1 + scale).toDouble();
    if (up)
        truncated += std::pow(10.0, -scale);
    // Printing with `scale` decimals and parsing back drops the binary remainder the addition
    // leaves, since 2.67 + 0.01 is not exactly 2.68 as a double.
    const double rounded = QString::number(truncated, 'f', scale).toDouble();
    return value < 0 ? -rounded : rounded;
}

// Equality used for change detection, key lookup and master links. Null and invalid values equal
// each other and nothing else. Two numbers compare as doubles, so qlonglong 5 equals 5.0. If
// either side is a string, both compare as text, so "5" equals 5. Anything else uses QVariant ==.
bool sameValue(const QVariant &a, const QVariant &b) {
    const bool aNull = a.isNull() || !a.isValid();
    const bool bNull = b.isNull() || !b.isValid();
    if (aNull || bNull)
        return aNull == bNull;
    if (isNumberType(a.typeId()) && isNumberType(b.typeId()))
        return a.toDouble() == b.toDouble();
    if (a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString)
        return a.toString() == b.toString();
    return a == b;
}

} // namespace

// Every piece of a dataset's state. Field and the Dataset methods reach into it through d, and
// master and details reach into each other's.
struct Dataset::Private {
    Private(Dataset *owner, Connection &connection)
        : q(owner)
        , conn(connection) {}

    Dataset *q;
    Connection &conn;
    QString sql;
    // Values of named parameters by normal name. A name used in the SQL but never set binds a null
    // QVariant.
    QHash<QString, QVariant> params;
    // For each substitution name, the only texts setSubstitution accepts. The exact string must be
    // in the list.
    QHash<QString, QStringList> allowed;
    // Text put in place of :name before parameters are numbered. A name in allowed or orderNames
    // with no entry here becomes "".
    QHash<QString, QString> substitutions;
    // Substitution names that hold an ORDER BY clause. When the query is wrapped, their text is
    // moved after the outer WHERE.
    QSet<QString> orderNames;
    // Query-by-example values by normal field name. A null or blank value means no condition on
    // that field.
    QVariantMap conditions;

    QString updateTable;
    QString keyField;
    // 0 until resolveTable has looked the table up, and reset by setUpdateTable. mapStored marks
    // no field stored while it is 0.
    unsigned tableOid = 0;
    QString tableSql;                              // the update table as the server names it, ready for SQL
    // Keyed by the server's column number (attnum), which mapStored matches against each result
    // column's tableColumn.
    QHash<int, QPair<QString, bool>> tableColumns; // column number -> name, updatable
    QHash<QString, QString> keySequences;          // field -> sequence
    bool readOnly = false;

    std::vector<std::unique_ptr<Field>> fields;  // in row order: query columns, then calculated fields
    std::vector<std::unique_ptr<Field>> retired; // fields of an earlier query, kept so references stay valid
    QHash<QString, Field *> byName;
    // The columns of the last result; columns[i] describes fields[i] for every query column.
    QVector<ResultColumn> columns;
    // False until applyColumns has run, and set back to false by setSql while the dataset is
    // closed. openWith and setOrderBy call describe while it is false.
    bool columnsKnown = false;

    // Every row holds one value per field: the query's columns, then a typed null or a computed
    // value for each calculated field.
    QVector<QVector<QVariant>> rows;
    int current = -1;
    State state = State::Inactive;
    // The working copy of the current row in Edit or Insert. original is the copy it started from
    // (a null row on insert), and assigned marks the fields setValue wrote.
    QVector<QVariant> buffer;
    QVector<QVariant> original;
    QVector<bool> assigned;
    // Set by any assignment. append clears it after its own assignments, so an untouched new row
    // is cancelled, not posted, by checkBrowseMode.
    bool modified = false;
    // The current row before append, where cancel() returns after removing the new row.
    int rowBeforeInsert = -1;

    // Non-null only while calcFields runs, pointing at the row being computed. Field::value and
    // setValue read and write that row instead of the buffer or current row.
    QVector<QVariant> *calcTarget = nullptr;
    // Depth of nested fieldChange calls, capped at 32 in Field::setValue. heldSignals above zero
    // stops rowChanged while append fills a new row.
    int changeDepth = 0;
    int heldSignals = 0;

    QPointer<Dataset> master;
    // masterField is read from the master's current row as the link value. detailField is both the
    // parameter name bound to that value in build and the field append sets to it.
    QString masterField;
    QString detailField;
    // The master value the rows were last fetched for. refreshDetails compares it with the
    // master's current value to decide whether to reopen.
    QVariant linkValue;
    QList<QPointer<Dataset>> details;

    // The final SQL text with $n placeholders, and the values for them in number order.
    struct Built {
        QString sql;
        QVariantList params;
    };

    // --- helpers -------------------------------------------------------------------------------------------
    void requireOpen(const char *action) const {
        if (state == State::Inactive)
            throw DatasetError(std::string(action) + " on a closed dataset: " + sql.left(80).toStdString());
    }

    // Emits stateChanged only on a real change. append sets state directly so that no signal goes
    // out until the new row is complete.
    void setState(State s) {
        if (state == s)
            return;
        state = s;
        emit q->stateChanged(s);
    }

    // Row -1 (no current row) and rows changed while append holds signals are not announced.
    void emitRowChanged(int row) {
        if (heldSignals == 0 && row >= 0)
            emit q->rowChanged(row);
    }

    // One typed null per field, in field order, used for a new row in append.
    QVector<QVariant> nullRow() const {
        QVector<QVariant> row;
        row.reserve(int(fields.size()));
        for (const auto &f : fields)
            row << nullOf(f->mType);
        return row;
    }

    // The master's current value of masterField, taken from its buffer while the master edits.
    // Null when the master is gone, closed or lacks the field.
    QVariant masterValue() const {
        if (!master || master->d->state == State::Inactive)
            return {};
        Field *f = master->findField(masterField);
        return f ? f->value() : QVariant();
    }

    // Does nothing without calcFields, or when a calculation is already running. The Restore guard
    // clears calcTarget even when calcFields throws, so later value() calls read the normal row
    // again.
    void runCalc(QVector<QVariant> &row) {
        if (!q->calcFields || calcTarget)
            return;
        calcTarget = &row;
        struct Restore {
            QVector<QVariant> *&target;
            ~Restore() { target = nullptr; }
        } restore{calcTarget};
        q->calcFields(*q);
    }

    // --- the update table ----------------------------------------------------------------------------------
    void resolveTable() {
        if (updateTable.isEmpty() || tableOid != 0)
            return;
        const QueryResult t = conn.exec(QStringLiteral("select c.oid, c.oid::regclass::text from pg_class c "
                                                       "where c.oid = $1::regclass"),
                                        {updateTable}, QStringLiteral("update table ") + updateTable);
        // pg_column_is_updatable tells whether the server can write the column, which is false for
        // some view columns. Dropped columns and system columns (attnum <= 0) are left out.
        const QueryResult cols = conn.exec(
            QStringLiteral("select attnum, attname, pg_column_is_updatable(attrelid, attnum, false) "
                           "from pg_attribute where attrelid = $1 and attnum > 0 and not attisdropped"),
            {t.rows[0][0]}, QStringLiteral("columns of ") + updateTable);
        tableColumns.clear();
        for (const auto &row : cols.rows)
            tableColumns.insert(int(row[0].toLongLong()), qMakePair(row[1].toString(), row[2].toBool()));
        tableOid = unsigned(t.rows[0][0].toLongLong());
        tableSql = t.rows[0][1].toString();
    }

    // Matching uses the table oid and column number from the result metadata, not the name. A
    // column selected under an alias still maps to its table column, and a computed column
    // (tableOid 0) never maps. Calculated fields after the query columns are not visited.
    void mapStored() {
        for (int i = 0; i < columns.size() && i < int(fields.size()); ++i) {
            Field &f = *fields[i];
            f.mTableColumn.clear();
            f.mStored = false;
            const ResultColumn &c = columns[i];
            if (tableOid == 0 || c.tableOid != tableOid)
                continue;
            // A column of the update table is read back after a post; it is written only when the server can
            // store it (a view's computed column cannot).
            const auto it = tableColumns.constFind(c.tableColumn);
            if (it != tableColumns.cend()) {
                f.mTableColumn = it->first;
                f.mStored = it->second;
            }
        }
    }

    // Builds the fields from the query's columns: declared fields keep their labels, formats and flags;
    // declared fields the query does not return become calculated fields after the query's columns.
    void applyColumns(const QVector<ResultColumn> &resultColumns) {
        // The old fields are moved out, and take() hands an object of the same name back. A Field
        // that survives a reopen stays the same object, with its label, format and flags.
        std::vector<std::unique_ptr<Field>> old = std::move(fields);
        fields.clear();
        byName.clear();
        auto take = [&](const QString &name) -> std::unique_ptr<Field> {
            for (auto &f : old) {
                if (f && f->mName == name)
                    return std::move(f);
            }
            return nullptr;
        };
        QSet<QString> used;
        for (const ResultColumn &c : resultColumns) {
            QString name = c.name.toLower();
            // Duplicate result names get a numbered suffix: three columns named id become id, id_1
            // and id_2.
            for (int n = 1; used.contains(name); ++n)
                name = c.name.toLower() + QLatin1Char('_') + QString::number(n);
            used.insert(name);
            std::unique_ptr<Field> f = take(name);
            const int serverSize = c.size();
            if (!f) {
                f = std::make_unique<Field>();
                f->mName = name;
                f->mDataset = q;
                f->mSize = serverSize;
            } else if (!(f->mSize > 0 && (serverSize == 0 || f->mSize < serverSize))) {
                f->mSize = serverSize;
            }
            f->mType = fieldTypeOf(c);
            f->mScale = c.scale();
            f->mCalculated = false;
            f->mIndex = int(fields.size());
            fields.push_back(std::move(f));
        }
        // Old fields the query no longer returns are handled two ways. Declared ones stay as
        // calculated fields after the columns. The rest are retired with index -1, so their
        // value() is a typed null and setValue throws, while references to them stay valid.
        for (auto &f : old) {
            if (!f)
                continue;
            if (f->mDeclared) {
                f->mCalculated = true;
                f->mStored = false;
                f->mTableColumn.clear();
                f->mIndex = int(fields.size());
                fields.push_back(std::move(f));
            } else {
                f->mIndex = -1;
                retired.push_back(std::move(f));
            }
        }
        for (const auto &f : fields)
            byName.insert(f->mName, f.get());
        columns = resultColumns;
        columnsKnown = true;
        mapStored();
    }

    // --- the query -----------------------------------------------------------------------------------------
    QString conditionsSql(QVariantList &values, int firstNumber) const {
        QStringList parts;
        for (auto it = conditions.cbegin(); it != conditions.cend(); ++it) {
            const QVariant &value = it.value();
            if (value.isNull() || !value.isValid() ||
                (value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty()))
                continue;
            Field *f = q->findField(it.key());
            if (!f || f->mCalculated)
                throw DatasetError("query condition on a field that is not a column of the query: " +
                                   it.key().toStdString());
            const QString column = QStringLiteral("qbe.") + SqlText::quoteIdentifier(f->mName);
            auto next = [&](const QVariant &v) {
                values << v;
                return QLatin1Char('$') + QString::number(firstNumber + values.size() - 1);
            };
            switch (f->mType) {
            // Text matches by prefix unless the user typed a wildcard: "AB" binds "AB%", "A_C"
            // binds as typed. The empty ESCAPE turns off backslash escaping, so a typed backslash
            // matches itself.
            case FieldType::Text: {
                QString pattern = value.toString();
                if (!pattern.contains(QLatin1Char('%')) && !pattern.contains(QLatin1Char('_')))
                    pattern += QLatin1Char('%');
                parts << column + QStringLiteral(" like ") + next(pattern) + QStringLiteral(" escape ''");
                break;
            }
            // A date condition covers the whole day, from that day up to but not including the
            // next. A timestamp column then matches any time on it. Text goes through parseDate,
            // and text that is not a date throws Abort naming the field.
            case FieldType::Date:
            case FieldType::DateTime: {
                QDate day;
                if (value.typeId() == QMetaType::QDate || value.typeId() == QMetaType::QDateTime) {
                    day = value.toDate();
                } else {
                    const auto parsed = parseDate(value.toString());
                    if (!parsed)
                        throw Abort(
                            QStringLiteral("Isian %1 bukan tanggal yang benar: %2")
                                .arg(f->mLabel.isEmpty() ? f->mName.toUpper() : f->mLabel, value.toString()));
                    day = *parsed;
                }
                parts << QStringLiteral("%1 >= %2::date and %1 < %3::date")
                             .arg(column, next(day), next(day.addDays(1)));
                break;
            }
            // Other types compare for equality. A string value first goes through convert, which
            // throws Abort on text the field's type cannot hold.
            default: {
                QVariant v = value;
                if (value.typeId() == QMetaType::QString)
                    v = convert(*f, value);
                parts << column + QStringLiteral(" = ") + next(v);
                break;
            }
            }
        }
        return parts.join(QStringLiteral(" and "));
    }

    // The query is wrapped as a subquery when only the columns are wanted or when conditions are
    // set. Otherwise the SQL runs as written, with substitutions and numbered parameters.
    Built build(bool describeOnly) const {
        const bool wrap = describeOnly || !conditions.isEmpty();
        QString orderText;
        const QString substituted =
            SqlText::replaceNames(sql, [&](const QString &name) -> std::optional<QString> {
                // Names that are neither substitutions nor order names stay as :name and become
                // numbered parameters below.
                if (!allowed.contains(name) && !orderNames.contains(name))
                    return std::nullopt;
                const QString value = substitutions.value(name);
                // While wrapping, order text is cut from the inner query and appended after the
                // outer WHERE, so the rows come out sorted after filtering.
                if (wrap && orderNames.contains(name)) {
                    orderText += QLatin1Char(' ') + value;
                    return QString();
                }
                return value;
            });
        QStringList names;
        QString positional = SqlText::toPositional(substituted, &names);
        Built built;
        // One value per distinct name, in number order. The detail field's parameter takes the
        // master's current value, not setParam's.
        for (const QString &name : names) {
            if (master && name == detailField)
                built.params << masterValue();
            else
                built.params << params.value(name);
        }
        if (!wrap) {
            built.sql = positional;
            return built;
        }
        // Trailing semicolons are removed because the text is placed inside parentheses.
        positional = positional.trimmed();
        while (positional.endsWith(QLatin1Char(';')))
            positional.chop(1);
        if (describeOnly) {
            // LIMIT 0 gives the result columns without fetching rows. The query's own parameters
            // are still bound.
            built.sql = QStringLiteral("select * from (\n%1\n) qbe limit 0").arg(positional);
            return built;
        }
        QVariantList values;
        // Condition placeholders continue after the query's own: a query using $1 and $2 gets
        // conditions from $3.
        const QString where = conditionsSql(values, int(built.params.size()) + 1);
        built.params << values;
        built.sql = QStringLiteral("select * from (\n%1\n) qbe").arg(positional);
        if (!where.isEmpty())
            built.sql += QStringLiteral(" where ") + where;
        built.sql += orderText;
        return built;
    }

    // Learns the fields before the first open. openWith needs them to build conditions, and
    // setOrderBy needs them to check a field name.
    void describe() {
        resolveTable();
        const Built b = build(true);
        const QueryResult r = conn.exec(b.sql, b.params, sql);
        applyColumns(r.columns);
    }

    // --- opening -------------------------------------------------------------------------------------------
    // Runs the query and replaces the rows; the row shown afterwards is the one with `key` in the key field
    // when given and found, else `fallbackRow` (clamped).
    void openWith(const QVariant &key, int fallbackRow) {
        // A pending edit would be lost with the old rows, so opening is refused until it is posted
        // or cancelled.
        if (state == State::Edit || state == State::Insert)
            throw DatasetError("open while editing: post or cancel first");
        if (q->beforeOpen)
            q->beforeOpen(*q);
        resolveTable();
        // Conditions need each field's type before the real query is built, so the columns are
        // fetched once first.
        if (!conditions.isEmpty() && !columnsKnown)
            describe();
        const Built b = build(false);
        // The link is read before the query runs, so linkValue records the master value these rows
        // were fetched with.
        const QVariant link = masterValue();
        QueryResult r = conn.exec(b.sql, b.params, sql);

        applyColumns(r.columns);
        rows = std::move(r.rows);
        const int width = int(fields.size());
        // Rows from the server have only the query columns. Calculated fields get typed nulls here
        // so every row is as wide as fields.
        for (auto &row : rows) {
            for (int i = row.size(); i < width; ++i)
                row << nullOf(fields[i]->mType);
        }
        linkValue = link;
        buffer.clear();
        original.clear();
        // The fallback row is clamped: with 10 rows, row 12 becomes 9; with none, current is -1. A
        // key found in the key field below takes precedence.
        current = rows.isEmpty() ? -1 : qBound(0, fallbackRow, int(rows.size()) - 1);
        Field *keyField = this->keyFieldPtr();
        if (keyField && key.isValid() && !key.isNull()) {
            for (int i = 0; i < rows.size(); ++i) {
                if (sameValue(rows[i][keyField->mIndex], key)) {
                    current = i;
                    break;
                }
            }
        }
        for (auto &row : rows)
            runCalc(row);
        // Signal order: state, then the row list, then the current row. Details all reopen (always
        // = true), then afterOpen, then afterScroll run.
        setState(State::Browse);
        emit q->rowsReset();
        emit q->currentRowChanged(current);
        refreshDetails(true);
        if (q->afterOpen)
            q->afterOpen(*q);
        if (q->afterScroll)
            q->afterScroll(*q);
    }

    Field *keyFieldPtr() const { return keyField.isEmpty() ? nullptr : byName.value(keyField); }

    // --- master-detail -------------------------------------------------------------------------------------
    void detailsToBrowse() {
        for (const auto &detail : details) {
            if (detail)
                detail->checkBrowseMode();
        }
    }

    // A closed master closes its details. Otherwise a detail reopens when forced, when closed, or
    // when the master value differs from the one it was opened with. Its own edit is posted or
    // cancelled first, because open refuses while editing.
    void refreshDetails(bool always) {
        for (const auto &detail : details) {
            if (!detail)
                continue;
            if (state == State::Inactive) {
                detail->close();
                continue;
            }
            const QVariant value = detail->d->masterValue();
            if (always || detail->d->state == State::Inactive || !sameValue(value, detail->d->linkValue)) {
                detail->checkBrowseMode();
                detail->open();
            }
        }
    }

    // --- moving --------------------------------------------------------------------------------------------
    void moveTo(int row, bool always) {
        requireOpen("move");
        if (rows.isEmpty())
            return;
        row = qBound(0, row, int(rows.size()) - 1);
        if (row == current && !always)
            return;
        // Finishing the edit can change the rows: cancelling an insert removes the last row. The
        // count is checked again and the target clamped again after it.
        q->checkBrowseMode();
        detailsToBrowse();
        if (rows.isEmpty())
            return;
        current = qBound(0, row, int(rows.size()) - 1);
        emit q->currentRowChanged(current);
        refreshDetails(false);
        if (q->afterScroll)
            q->afterScroll(*q);
    }

    // --- writing -------------------------------------------------------------------------------------------
    void checkWritable(const char *action) const {
        requireOpen(action);
        if (readOnly)
            throw DatasetError(std::string(action) +
                               " on a read-only dataset: " + sql.left(80).toStdString());
    }

    // Updates and deletes find the row by the key field, so it must be a stored column of the
    // update table.
    void checkUpdateTable() const {
        if (updateTable.isEmpty())
            throw DatasetError("no update table for: " + sql.left(80).toStdString());
        Field *key = keyFieldPtr();
        if (!key || !key->mStored)
            throw DatasetError("the key field " + keyField.toStdString() + " is not a column of " +
                               updateTable.toStdString() + " in: " + sql.left(80).toStdString());
    }

    // Numeric values are rounded to the column's scale half away from zero, so the value sent
    // matches what the screen shows.
    static QVariant sendValue(const Field &f, const QVariant &value) {
        if (f.mType == FieldType::Numeric && f.mScale >= 0 && !value.isNull())
            return roundToScale(value.toDouble(), f.mScale);
        return value;
    }

    // INSERT or UPDATE ... RETURNING * in one transaction; returns the row read back merged into the buffer.
    QVector<QVariant> write() {
        resolveTable();
        checkUpdateTable();
        Field *key = keyFieldPtr();
        QStringList columnsSql;
        QVariantList values;
        QString statement;
        // An insert sends only stored fields that were assigned or are not null, and leaves the
        // others to the table's defaults. With none to send, it uses DEFAULT VALUES.
        if (state == State::Insert) {
            QStringList placeholders;
            for (const auto &f : fields) {
                const int i = f->mIndex;
                if (!f->mStored || (!assigned[i] && buffer[i].isNull()))
                    continue;
                columnsSql << SqlText::quoteIdentifier(f->mTableColumn);
                values << sendValue(*f, buffer[i]);
                placeholders << QLatin1Char('$') + QString::number(values.size());
            }
            statement = columnsSql.isEmpty()
                            ? QStringLiteral("insert into %1 default values returning *").arg(tableSql)
                            : QStringLiteral("insert into %1 (%2) values (%3) returning *")
                                  .arg(tableSql, columnsSql.join(QStringLiteral(", ")),
                                       placeholders.join(QStringLiteral(", ")));
        } else {
            // An update sends only stored fields whose value differs from original. With nothing
            // changed no statement runs and the buffer is returned as is.
            for (const auto &f : fields) {
                const int i = f->mIndex;
                if (!f->mStored || sameValue(buffer[i], original[i]))
                    continue;
                values << sendValue(*f, buffer[i]);
                columnsSql << SqlText::quoteIdentifier(f->mTableColumn) + QStringLiteral(" = $") +
                                  QString::number(values.size());
            }
            if (columnsSql.isEmpty())
                return buffer;
            // The row is found by the key as it was read. A key changed in the buffer is then
            // written to the row the old key names.
            const QVariant oldKey = original[key->mIndex];
            if (oldKey.isNull())
                throw DatasetError("update of a row without a key: " + sql.left(80).toStdString());
            values << oldKey;
            statement = QStringLiteral("update %1 set %2 where %3 = $%4 returning *")
                            .arg(tableSql, columnsSql.join(QStringLiteral(", ")),
                                 SqlText::quoteIdentifier(key->mTableColumn), QString::number(values.size()));
        }
        // Inside post's unit this transaction is nested, which the Connection turns into a
        // savepoint. The destructor rolls it back on any throw below.
        Transaction transaction(conn);
        QueryResult r;
        try {
            r = conn.exec(statement, values, statement);
        } catch (const DbError &error) {
            throw inScreenWords(error);
        }
        // No row back means the UPDATE matched nothing, and this is raised as SQLSTATE P0002.
        if (r.rows.isEmpty())
            throw DbError(
                QStringLiteral("P0002"),
                QStringLiteral("Data ini sudah tidak ada di database (dihapus atau diubah pemakai lain)."),
                {}, {}, statement);
        transaction.commit();
        // Values read back by table column name replace the buffer's, so defaults, trigger changes
        // and generated keys reach the row. Fields not of the table keep the buffer's values.
        QVector<QVariant> merged = buffer;
        for (const auto &f : fields) {
            if (f->mTableColumn.isEmpty())
                continue;
            const int column = r.columnIndex(f->mTableColumn);
            if (column >= 0)
                merged[f->mIndex] = r.rows[0][column];
        }
        return merged;
    }

    QString displayName(const Field &f) const { return f.mLabel.isEmpty() ? f.mName.toUpper() : f.mLabel; }

    // A refusal of the server that names one of the row's columns ("Maaf, QTY1 terlalu besar (5,000,000):
    // ...") in the words of the screen: the column by its title ("Kg") and the figure in brackets after it
    // as the column shows the value that was sent ("5,000,000.0000"). Any other error stays as it is.
    DbError inScreenWords(const DbError &error) const {
        // Only an error that names a column, and only one matched to a stored field, is rewritten.
        // Several fields on the same table column give the last one. The name must appear in the
        // message as a whole word in upper case; otherwise the error is returned unchanged.
        if (error.column().isEmpty())
            return error;
        const Field *field = nullptr;
        for (const auto &f : fields) {
            if (f->mStored && f->mTableColumn.compare(error.column(), Qt::CaseInsensitive) == 0)
                field = f.get();
        }
        if (!field)
            return error;
        const QString name = error.column().toUpper();
        const QRegularExpression named(QStringLiteral("\\b%1\\b").arg(QRegularExpression::escape(name)));
        const QRegularExpressionMatch match = named.match(error.message());
        if (!match.hasMatch())
            return error;
        QString message = error.message();
        // The figure first (it stands after the name), then the name.
        static const QRegularExpression figure(QStringLiteral("\\((-?[0-9][0-9.,]*)\\)"));
        // The figure is searched for from the end of the name match. It is replaced only when the
        // buffer holds a value for the field, using that value's display text.
        const QRegularExpressionMatch value = figure.match(message, match.capturedEnd());
        if (value.hasMatch() && !buffer[field->mIndex].isNull())
            message.replace(value.capturedStart(1), value.capturedLength(1),
                            field->displayTextOf(buffer[field->mIndex]));
        message.replace(match.capturedStart(), match.capturedLength(), displayName(*field));
        return DbError(error.sqlState(), message, error.detail(), error.hint(), error.purpose())
            .setColumn(error.column());
    }

    // Runs after beforePost, so the hook can still fill required fields. Blank text counts as
    // empty, calculated fields are skipped, and the first empty one throws Abort with its display
    // name.
    void checkRequired() const {
        for (const auto &f : fields) {
            if (!f->mRequired || f->mCalculated)
                continue;
            const QVariant &v = buffer[f->mIndex];
            if (v.isNull() || (f->mType == FieldType::Text && v.toString().trimmed().isEmpty()))
                throw Abort(QStringLiteral("Isian %1 harus diisi.").arg(displayName(*f)));
        }
    }

    // Turns an assigned value into the field's type; refuses values the column cannot hold.
    QVariant convert(const Field &f, const QVariant &value) const {
        // Null or invalid input becomes a typed null for any field type.
        if (!value.isValid() || value.isNull())
            return nullOf(f.mType);
        const bool isText = value.typeId() == QMetaType::QString || value.typeId() == QMetaType::QByteArray;
        const QString text = isText ? value.toString() : QString();
        const QString trimmed = text.trimmed();
        const QString name = displayName(f);
        // Called only when parseNumber has refused the text. One comma, no point and a valid
        // number once the comma becomes a point give the longer message with the corrected figure:
        // "1,5" suggests "1.5".
        auto notNumber = [&] {
            // A decimal comma ("1,5") is the usual slip: the message says how the figure is typed here.
            const QString withPoint = QString(trimmed).replace(QLatin1Char(','), QLatin1Char('.'));
            if (trimmed.count(QLatin1Char(',')) == 1 && !trimmed.contains(QLatin1Char('.')) &&
                parseNumber(withPoint))
                return Abort(QStringLiteral("Isian %1 harus berupa angka: %2 (desimal ditulis dengan titik: %3)")
                                 .arg(name, text, withPoint));
            return Abort(QStringLiteral("Isian %1 harus berupa angka: %2").arg(name, text));
        };
        switch (f.mType) {
        case FieldType::Text: {
            // An empty string is stored as NULL. A positive size limits the length, and size 0
            // means no limit.
            const QString s = value.toString();
            if (s.isEmpty())
                return nullOf(f.mType);
            if (f.mSize > 0 && s.size() > f.mSize)
                throw Abort(QStringLiteral("Isian %1 terlalu panjang: paling banyak %2 karakter.")
                                .arg(name)
                                .arg(f.mSize));
            return s;
        }
        case FieldType::Integer:
        case FieldType::Numeric: {
            double number = 0;
            if (isText) {
                if (trimmed.isEmpty())
                    return nullOf(f.mType);
                const auto parsed = parseNumber(trimmed);
                if (!parsed)
                    throw notNumber();
                number = *parsed;
                // Typed digits are kept as typed or refused: more decimals than the column keeps would be
                // stored rounded without a word.
                if (f.mType == FieldType::Numeric && f.mScale >= 0) {
                    // Decimals are counted after non-digits and trailing zeros are removed. With
                    // scale 2, "1.250" leaves "25" and passes, while "1.255" leaves three and
                    // throws. With scale 0, "3.0" passes and "3.5" is refused as not whole.
                    const qsizetype point = trimmed.indexOf(u'.');
                    QString decimals = point < 0 ? QString() : trimmed.mid(point + 1);
                    decimals.remove(QRegularExpression(QStringLiteral("[^0-9]")));
                    while (decimals.endsWith(u'0'))
                        decimals.chop(1);
                    if (decimals.size() > f.mScale)
                        throw Abort(f.mScale == 0
                                        ? QStringLiteral("Isian %1 harus bilangan bulat: %2").arg(name, trimmed)
                                        : QStringLiteral("Isian %1 paling banyak %2 angka di belakang titik: %3")
                                              .arg(name)
                                              .arg(f.mScale)
                                              .arg(trimmed));
                }
            } else if (f.mType == FieldType::Integer && isNumberType(value.typeId()) &&
                       value.typeId() != QMetaType::Double && value.typeId() != QMetaType::Float) {
                return value.toLongLong();
            } else {
                bool ok = false;
                number = value.toDouble(&ok);
                if (!ok)
                    throw Abort(
                        QStringLiteral("Isian %1 harus berupa angka: %2").arg(name, value.toString()));
            }
            if (!std::isfinite(number))
                throw Abort(QStringLiteral("Isian %1 harus berupa angka: %2").arg(name, value.toString()));
            if (f.mType == FieldType::Integer) {
                if (number != std::floor(number))
                    throw Abort(
                        QStringLiteral("Isian %1 harus bilangan bulat: %2").arg(name, value.toString()));
                return qlonglong(number);
            }
            // Non-text values for a Numeric field are rounded to its scale. Scale -1 leaves them
            // unchanged.
            return roundToScale(number, f.mScale);
        }
        case FieldType::Date: {
            // A QDateTime given to a Date field keeps only its date.
            if (value.typeId() == QMetaType::QDate || value.typeId() == QMetaType::QDateTime) {
                const QDate date = value.toDate();
                if (!date.isValid())
                    throw Abort(QStringLiteral("Isian %1 bukan tanggal yang benar.").arg(name));
                return date;
            }
            if (trimmed.isEmpty())
                return nullOf(f.mType);
            const auto date = parseDate(trimmed);
            if (!date)
                throw Abort(
                    QStringLiteral("Isian %1 bukan tanggal yang benar: %2").arg(name, value.toString()));
            return *date;
        }
        case FieldType::DateTime: {
            if (value.typeId() == QMetaType::QDateTime) {
                if (!value.toDateTime().isValid())
                    throw Abort(QStringLiteral("Isian %1 bukan tanggal yang benar.").arg(name));
                return value;
            }
            // A QDate given to a DateTime field becomes midnight of that day.
            if (value.typeId() == QMetaType::QDate) {
                if (!value.toDate().isValid())
                    throw Abort(QStringLiteral("Isian %1 bukan tanggal yang benar.").arg(name));
                return QDateTime(value.toDate(), QTime(0, 0));
            }
            if (trimmed.isEmpty())
                return nullOf(f.mType);
            const auto dateTime = parseDateTime(trimmed);
            if (!dateTime)
                throw Abort(
                    QStringLiteral("Isian %1 bukan tanggal yang benar: %2").arg(name, value.toString()));
            return *dateTime;
        }
        case FieldType::Time: {
            // A QDateTime given to a Time field keeps only its time.
            if (value.typeId() == QMetaType::QTime || value.typeId() == QMetaType::QDateTime) {
                const QTime time = value.toTime();
                if (!time.isValid())
                    throw Abort(QStringLiteral("Isian %1 bukan jam yang benar.").arg(name));
                return time;
            }
            if (trimmed.isEmpty())
                return nullOf(f.mType);
            const auto time = parseTime(trimmed);
            if (!time)
                throw Abort(QStringLiteral("Isian %1 bukan jam yang benar: %2").arg(name, value.toString()));
            return *time;
        }
        case FieldType::Boolean: {
            // Non-text values use QVariant::toBool. Text must be one of the listed words, compared
            // in lower case after trimming, or Abort is thrown.
            if (!isText)
                return value.toBool();
            const QString t = trimmed.toLower();
            if (t.isEmpty())
                return nullOf(f.mType);
            static const QStringList yes{"1", "t", "true", "y", "ya"};
            static const QStringList no{"0", "f", "false", "n", "tidak"};
            if (yes.contains(t))
                return true;
            if (no.contains(t))
                return false;
            throw Abort(QStringLiteral("Isian %1 harus Ya atau Tidak: %2").arg(name, value.toString()));
        }
        }
        // Reached only for a type value outside the enum.
        return value;
    }
};

// --- Field -------------------------------------------------------------------------------------------------

QVariant Field::value() const {
    if (!mDataset || mIndex < 0)
        return nullOf(mType);
    const Dataset::Private *d = mDataset->d.get();
    if (d->calcTarget)
        return d->calcTarget->value(mIndex, nullOf(mType));
    if (d->state == Dataset::State::Edit || d->state == Dataset::State::Insert)
        return d->buffer.value(mIndex, nullOf(mType));
    if (d->current < 0 || d->current >= d->rows.size())
        return nullOf(mType);
    return d->rows[d->current].value(mIndex, nullOf(mType));
}

bool Field::isNull() const {
    return value().isNull();
}

// Fixed formats that ignore the display format, unlike displayText. Example: a numeric field of
// scale 2 holding 3.5 gives "3.50", and a boolean gives "True" or "False".
QString Field::asString() const {
    const QVariant v = value();
    if (v.isNull())
        return {};
    switch (mType) {
    case FieldType::Numeric:
        return mScale >= 0 ? QString::number(v.toDouble(), 'f', mScale)
                           : QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
    case FieldType::Date:
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case FieldType::DateTime:
        return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    case FieldType::Time:
        return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    case FieldType::Boolean:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return v.toString();
    }
}

// NULL reads as 0.0.
double Field::asFloat() const {
    const QVariant v = value();
    return v.isNull() ? 0.0 : v.toDouble();
}

// NULL reads as 0, and a double rounds to the nearest integer, so 2.5 gives 3.
qlonglong Field::asInteger() const {
    const QVariant v = value();
    if (v.isNull())
        return 0;
    if (v.typeId() == QMetaType::Double)
        return qRound64(v.toDouble());
    return v.toLongLong();
}

// A date value becomes midnight of that day. NULL gives an invalid QDateTime.
QDateTime Field::asDateTime() const {
    const QVariant v = value();
    if (v.typeId() == QMetaType::QDate)
        return QDateTime(v.toDate(), QTime(0, 0));
    return v.toDateTime();
}

QDate Field::asDate() const {
    return value().toDate();
}

QString Field::displayText() const {
    return displayTextOf(value());
}

// A display format, when set, goes to formatNumber, formatDate or formatDateTime from formats.
// Otherwise each type has a default picture.
QString Field::displayTextOf(const QVariant &v) const {
    if (v.isNull() || !v.isValid())
        return {};
    switch (mType) {
    case FieldType::Integer:
    case FieldType::Numeric:
        if (!mDisplayFormat.isEmpty())
            return formatNumber(v.toDouble(), mDisplayFormat);
        if (mType == FieldType::Integer)
            return QString::number(v.toLongLong());
        return mScale >= 0 ? QString::number(v.toDouble(), 'f', mScale)
                           : QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
    case FieldType::Date:
        return formatDate(v.toDate(),
                          mDisplayFormat.isEmpty() ? QStringLiteral("dd/mm/yyyy") : mDisplayFormat);
    case FieldType::DateTime: {
        const QDateTime dt =
            v.typeId() == QMetaType::QDate ? QDateTime(v.toDate(), QTime(0, 0)) : v.toDateTime();
        QString picture = mDisplayFormat;
        // Without a display format, a time of exactly midnight shows the date alone.
        if (picture.isEmpty())
            picture = dt.time() == QTime(0, 0) ? QStringLiteral("dd/mm/yyyy")
                                               : QStringLiteral("dd/mm/yyyy hh:nn:ss");
        return formatDateTime(dt, picture);
    }
    case FieldType::Time:
        // The time is placed on a fixed date only so formatDateTime can format it; the date is not
        // shown by the default picture.
        return formatDateTime(QDateTime(QDate(2000, 1, 1), v.toTime()),
                              mDisplayFormat.isEmpty() ? QStringLiteral("hh:nn:ss") : mDisplayFormat);
    case FieldType::Boolean:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case FieldType::Text:
        break;
    }
    return v.toString();
}

// Assigns one field. During calcFields only calculated fields may be set, and they go into the row
// being computed with no signals. Otherwise the dataset must be editing, and a read-only field
// needs `force`, which append uses for sequence keys and the master link.
void Field::setValue(const QVariant &value, bool force) {
    if (!mDataset || mIndex < 0)
        throw DatasetError("assignment to a field that is no longer part of its dataset: " +
                           mName.toStdString());
    Dataset::Private *d = mDataset->d.get();
    if (d->calcTarget) {
        if (!mCalculated)
            throw DatasetError("calcFields may assign only calculated fields, not " + mName.toStdString());
        (*d->calcTarget)[mIndex] = d->convert(*this, value);
        return;
    }
    if (d->state != Dataset::State::Edit && d->state != Dataset::State::Insert)
        throw DatasetError("field " + mName.toStdString() + " assigned while the dataset is not editing");
    if (mReadOnly && !force)
        throw DatasetError("field " + mName.toStdString() + " is read-only");
    // Conversion comes before any change, so a refused value throws Abort and leaves the buffer as
    // it was.
    const QVariant converted = d->convert(*this, value);

    // The snapshot makes the assignment all or nothing. If calcFields, a rowChanged slot or
    // fieldChange throws, the buffer, assigned flags and modified flag are restored before the
    // exception goes on.
    const QVector<QVariant> savedBuffer = d->buffer;
    const QVector<bool> savedAssigned = d->assigned;
    const bool savedModified = d->modified;
    d->buffer[mIndex] = converted;
    d->assigned[mIndex] = true;
    d->modified = true;
    try {
        // Assigning a calculated field does not rerun calcFields, so the calculation cannot
        // overwrite the value just set.
        if (!mCalculated)
            d->runCalc(d->buffer);
        d->emitRowChanged(d->current);
        if (mDataset->fieldChange) {
            // fieldChange handlers that assign fields call setValue again. The depth counter stops
            // such a chain at 32 levels, and the Depth guard lowers it even on a throw.
            if (d->changeDepth >= 32)
                throw DatasetError("field-change handlers keep assigning each other without end, at field " +
                                   mName.toStdString());
            ++d->changeDepth;
            struct Depth {
                int &depth;
                ~Depth() { --depth; }
            } depth{d->changeDepth};
            mDataset->fieldChange(*this);
        }
    } catch (...) {
        // The restore runs only if the dataset is still editing; a handler may have posted or
        // cancelled before throwing.
        if (d->state == Dataset::State::Edit || d->state == Dataset::State::Insert) {
            d->buffer = savedBuffer;
            d->assigned = savedAssigned;
            d->modified = savedModified;
            d->emitRowChanged(d->current);
        }
        throw;
    }
}

// --- Dataset -----------------------------------------------------------------------------------------------

Dataset::Dataset(Connection &connection, QObject *parent)
    : QObject(parent)
    , d(std::make_unique<Private>(this, connection)) {}

// Unlinks from both sides: removes this from its master's detail list and clears the master of
// each detail, so a detail no longer reads from a dataset being destroyed.
Dataset::~Dataset() {
    if (d->master)
        d->master->d->details.removeAll(QPointer<Dataset>(this));
    for (const auto &detail : d->details) {
        if (detail)
            detail->d->master = nullptr;
    }
}

Connection &Dataset::connection() const {
    return d->conn;
}

// A closed dataset forgets its columns, so the next open or setOrderBy describes the new SQL. An
// open one keeps its fields until the next open rebuilds them.
void Dataset::setSql(const QString &sql) {
    if (d->sql == sql)
        return;
    d->sql = sql;
    if (d->state == State::Inactive)
        d->columnsKnown = false;
}

const QString &Dataset::sql() const {
    return d->sql;
}

void Dataset::setParam(const QString &name, const QVariant &value) {
    d->params.insert(normalName(name), value);
}

QVariant Dataset::param(const QString &name) const {
    return d->params.value(normalName(name));
}

void Dataset::allowSubstitution(const QString &name, const QStringList &allowedValues) {
    d->allowed.insert(normalName(name), allowedValues);
}

// The value must be in the list given to allowSubstitution, compared exactly. Anything else throws
// DatasetError, so only listed texts can reach the SQL.
void Dataset::setSubstitution(const QString &name, const QString &value) {
    const QString key = normalName(name);
    const auto it = d->allowed.constFind(key);
    if (it == d->allowed.cend())
        throw DatasetError("substitution :" + key.toStdString() + " has no list of allowed values");
    if (!it->contains(value))
        throw DatasetError("value not allowed for substitution :" + key.toStdString() + ": " +
                           value.toStdString());
    d->substitutions.insert(key, value);
}

// An empty field name stores an empty clause, which removes ordering. Otherwise the field must be
// a query column, and its name is quoted into "order by ..." with " desc" when asked. A name not
// found throws Abort.
void Dataset::setOrderBy(const QString &name, const QString &fieldName, bool descending) {
    const QString key = normalName(name);
    if (fieldName.trimmed().isEmpty()) {
        d->orderNames.insert(key);
        d->substitutions.insert(key, QString());
        return;
    }
    // The name is registered before describe so that build moves it out of the describing query.
    // Without that, :name would become a parameter placeholder in the SQL.
    d->orderNames.insert(key);
    if (!d->columnsKnown && d->state == State::Inactive && !d->sql.isEmpty())
        d->describe();
    Field *f = findField(fieldName);
    if (!f || f->mCalculated)
        throw Abort(QStringLiteral("Maaf, tidak bisa Urut menurut kolom ") + fieldName +
                    QStringLiteral(" !"));
    d->orderNames.insert(key);
    d->substitutions.insert(key, QStringLiteral("order by ") + SqlText::quoteIdentifier(f->mName) +
                                     (descending ? QStringLiteral(" desc") : QString()));
}

// Replaces all conditions with normalized keys. They take effect at the next open or refresh.
void Dataset::setQueryConditions(const QVariantMap &conditionsByField) {
    QVariantMap normal;
    for (auto it = conditionsByField.cbegin(); it != conditionsByField.cend(); ++it)
        normal.insert(normalName(it.key()), it.value());
    d->conditions = normal;
}

QVariantMap Dataset::queryConditions() const {
    return d->conditions;
}

// Forgets the previous table lookup. If the fields are already known, it looks the new table up
// now (which throws DbError for an unknown table) and remaps them. Otherwise mapStored with
// tableOid 0 marks every field as not stored until the next open.
void Dataset::setUpdateTable(const QString &table, const QString &keyField) {
    d->updateTable = table.trimmed();
    d->keyField = normalName(keyField);
    d->tableOid = 0;
    d->tableSql.clear();
    d->tableColumns.clear();
    if (d->columnsKnown && !d->updateTable.isEmpty()) {
        d->resolveTable();
        d->mapStored();
    } else {
        d->mapStored();
    }
}

// append fills this field with the sequence's next value, even when the field is read-only. An
// empty sequence name removes the setting.
void Dataset::setKeySequence(const QString &keyField, const QString &sequence) {
    if (sequence.isEmpty())
        d->keySequences.remove(normalName(keyField));
    else
        d->keySequences.insert(normalName(keyField), sequence);
}

void Dataset::setReadOnly(bool on) {
    d->readOnly = on;
}

bool Dataset::isReadOnly() const {
    return d->readOnly;
}

// A field already present is marked declared. Its type changes only if calculated, since a query
// column takes its type from the server, and a positive size overrides. A new field is calculated
// and appended, and every row and any edit buffer gets a typed null for it, keeping all rows as
// wide as fields.
Field &Dataset::defineField(const QString &name, FieldType type, int size) {
    const QString key = normalName(name);
    if (Field *existing = d->byName.value(key)) {
        existing->mDeclared = true;
        if (existing->mCalculated)
            existing->mType = type;
        if (size > 0)
            existing->mSize = size;
        return *existing;
    }
    auto f = std::make_unique<Field>();
    f->mDataset = this;
    f->mName = key;
    f->mType = type;
    f->mSize = size;
    f->mDeclared = true;
    f->mCalculated = true;
    f->mIndex = int(d->fields.size());
    Field *raw = f.get();
    d->fields.push_back(std::move(f));
    d->byName.insert(key, raw);
    for (auto &row : d->rows)
        row << nullOf(type);
    if (isEditing()) {
        d->buffer << nullOf(type);
        d->original << nullOf(type);
        d->assigned << false;
    }
    return *raw;
}

// Like findField but throws DatasetError when the name is unknown.
Field &Dataset::field(const QString &name) const {
    Field *f = findField(name);
    if (!f)
        throw DatasetError("no field " + name.toStdString() + " in: " + d->sql.left(80).toStdString());
    return *f;
}

Field *Dataset::findField(const QString &name) const {
    return d->byName.value(normalName(name));
}

int Dataset::fieldCount() const {
    return int(d->fields.size());
}

Field &Dataset::fieldAt(int index) const {
    if (index < 0 || index >= int(d->fields.size()))
        throw DatasetError("field index out of range: " + std::to_string(index));
    return *d->fields[size_t(index)];
}

QStringList Dataset::fieldNames() const {
    QStringList names;
    for (const auto &f : d->fields)
        names << f->mName;
    return names;
}

// Moves this dataset from its old master's detail list to the new one's. The link takes effect at
// this dataset's next open or append; nothing is opened here.
void Dataset::setMaster(Dataset *master, const QString &masterField, const QString &detailField) {
    if (d->master)
        d->master->d->details.removeAll(QPointer<Dataset>(this));
    d->master = master;
    d->masterField = normalName(masterField);
    d->detailField = normalName(detailField);
    if (master)
        master->d->details.append(QPointer<Dataset>(this));
}

// Shows the first row: there is no key to look for, and the fallback row is 0.
void Dataset::open() {
    d->openWith({}, 0);
}

// Drops the rows and any pending edit without posting it. refreshDetails then sees the Inactive
// state and closes every detail.
void Dataset::close() {
    if (d->state == State::Inactive)
        return;
    d->rows.clear();
    d->buffer.clear();
    d->original.clear();
    d->current = -1;
    d->setState(State::Inactive);
    emit rowsReset();
    emit currentRowChanged(-1);
    d->refreshDetails(false);
}

// Keeps the position across the requery: the row with the same key if found, else the same row
// number clamped. A closed dataset just opens.
void Dataset::refresh() {
    if (d->state == State::Inactive) {
        open();
        return;
    }
    QVariant key;
    if (Field *k = d->keyFieldPtr(); k && d->current >= 0)
        key = d->rows[d->current][k->mIndex];
    d->openWith(key, d->current);
}

bool Dataset::isOpen() const {
    return d->state != State::Inactive;
}

bool Dataset::isEmpty() const {
    return d->rows.isEmpty();
}

Dataset::State Dataset::state() const {
    return d->state;
}

int Dataset::rowCount() const {
    return int(d->rows.size());
}

int Dataset::currentRow() const {
    return d->current;
}

void Dataset::setCurrentRow(int row) {
    d->moveTo(row, false);
}

void Dataset::first() {
    d->moveTo(0, true);
}

// next and previous do nothing at the ends, so no signal or afterScroll fires there.
void Dataset::next() {
    if (d->current + 1 < d->rows.size())
        d->moveTo(d->current + 1, false);
}

void Dataset::previous() {
    if (d->current > 0)
        d->moveTo(d->current - 1, false);
}

void Dataset::last() {
    d->moveTo(int(d->rows.size()) - 1, true);
}

// Finds the first stored row whose field equals the value by sameValue and moves there. With no
// match the current row stays put and false is returned.
bool Dataset::locate(const QString &fieldName, const QVariant &value) {
    const Field &f = field(fieldName);
    for (int i = 0; i < d->rows.size(); ++i) {
        if (sameValue(d->rows[i][f.mIndex], value)) {
            d->moveTo(i, false);
            return true;
        }
    }
    return false;
}

// Reads stored rows, not the edit buffer. Any index out of range gives an invalid QVariant.
QVariant Dataset::valueAt(int row, int fieldIndex) const {
    if (row < 0 || row >= d->rows.size() || fieldIndex < 0 || fieldIndex >= d->rows[row].size())
        return {};
    return d->rows[row][fieldIndex];
}

double Dataset::sum(const QString &fieldName) const {
    const Field &f = field(fieldName);
    double total = 0;
    for (const auto &row : d->rows)
        total += row[f.mIndex].toDouble();
    return f.mScale >= 0 ? roundToScale(total, f.mScale) : total;
}

// Order: refuse if read-only, finish pending edits here and in the details, run beforeInsert, then
// add a null row at the end with signals held. Sequence keys, the master link and newRecord fill
// it next. If any of them throws, the row is removed, the old row and Browse state come back, and
// nothing is announced.
void Dataset::append() {
    d->checkWritable("append");
    checkBrowseMode();
    d->detailsToBrowse();
    if (beforeInsert)
        beforeInsert(*this);
    const int previous = d->current;
    ++d->heldSignals;
    d->rows.append(d->nullRow());
    d->current = int(d->rows.size()) - 1;
    d->buffer = d->nullRow();
    d->original = d->buffer;
    d->assigned = QVector<bool>(d->buffer.size(), false);
    d->rowBeforeInsert = previous;
    d->state = State::Insert;
    try {
        for (auto it = d->keySequences.cbegin(); it != d->keySequences.cend(); ++it)
            field(it.key()).setValue(d->conn.nextValue(it.value()), true);
        if (d->master) {
            Field *link = findField(d->detailField);
            if (!link)
                throw DatasetError("detail has no field " + d->detailField.toStdString() +
                                   " to link to its master");
            link->setValue(d->masterValue(), true);
        }
        if (newRecord)
            newRecord(*this);
    } catch (...) {
        d->rows.removeLast();
        d->current = previous;
        d->buffer.clear();
        d->original.clear();
        d->state = State::Browse;
        --d->heldSignals;
        throw;
    }
    --d->heldSignals;
    // The automatic values do not make the row modified, so leaving it untouched cancels it. They
    // still count as assigned, so post() inserts them.
    d->modified = false;
    emit stateChanged(State::Insert);
    emit rowsReset();
    emit currentRowChanged(d->current);
    d->refreshDetails(false);
}

// Does nothing when already editing. beforeEdit can refuse by throwing before the buffer is
// filled.
void Dataset::edit() {
    d->checkWritable("edit");
    if (isEditing())
        return;
    if (d->rows.isEmpty() || d->current < 0)
        throw DatasetError("edit of an empty dataset: " + d->sql.left(80).toStdString());
    if (beforeEdit)
        beforeEdit(*this);
    d->buffer = d->rows[d->current];
    d->original = d->buffer;
    d->assigned = QVector<bool>(d->buffer.size(), false);
    d->modified = false;
    d->setState(State::Edit);
}

void Dataset::post() {
    if (!isEditing())
        throw DatasetError("post while not editing: " + d->sql.left(80).toStdString());
    // What beforePost asks of the database (a document number from its counter) and the write are one unit
    // of work: a refusal or a failure rolls both back. A failed write also takes back what beforePost put
    // into the row, so the next attempt asks again instead of keeping a number that was never committed.
    const QVector<QVariant> bufferBefore = d->buffer;
    const QVector<bool> assignedBefore = d->assigned;
    const bool modifiedBefore = d->modified;
    const bool inserted = d->state == State::Insert;
    QVector<QVariant> row;
    {
        Transaction unit(d->conn);
        if (beforePost)
            beforePost(*this);
        // A missing required value throws here. The unit's destructor rolls back whatever
        // beforePost asked of the database.
        d->checkRequired();
        try {
            row = d->write();
            unit.commit();
        } catch (...) {
            d->buffer = bufferBefore;
            d->assigned = assignedBefore;
            d->modified = modifiedBefore;
            d->emitRowChanged(d->current);
            throw;
        }
    }
    // Calculated on the row as stored: a calculation that reads the stored row sees the one just written.
    d->rows[d->current] = row;
    d->runCalc(d->rows[d->current]);
    d->buffer.clear();
    d->original.clear();
    d->modified = false;
    d->setState(State::Browse);
    // An insert announces the whole list, an update only its row. afterPost runs last, after the
    // details are refreshed.
    if (inserted)
        emit rowsReset();
    else
        d->emitRowChanged(d->current);
    d->refreshDetails(false);
    if (afterPost)
        afterPost(*this);
}

// Does nothing when not editing. A cancelled insert removes the appended row, which is always the
// last, and returns to the row before it, clamped.
void Dataset::cancel() {
    if (!isEditing())
        return;
    const bool inserting = d->state == State::Insert;
    if (inserting) {
        d->rows.removeLast();
        d->current = d->rows.isEmpty() ? -1 : qBound(0, d->rowBeforeInsert, int(d->rows.size()) - 1);
    }
    d->buffer.clear();
    d->original.clear();
    d->modified = false;
    d->setState(State::Browse);
    if (inserting) {
        emit rowsReset();
        emit currentRowChanged(d->current);
    } else {
        d->emitRowChanged(d->current);
    }
    d->refreshDetails(false);
    if (afterCancel)
        afterCancel(*this);
}

void Dataset::remove() {
    d->checkWritable("remove");
    if (d->rows.isEmpty() || d->current < 0)
        throw DatasetError("remove on an empty dataset: " + d->sql.left(80).toStdString());
    // A row still being inserted is not in the database yet, so removing it just cancels the
    // insert.
    if (d->state == State::Insert) {
        cancel();
        return;
    }
    d->resolveTable();
    d->checkUpdateTable();
    if (beforeDelete)
        beforeDelete(*this);
    const Field *key = d->keyFieldPtr();
    // While editing, the key is taken from original, so a key changed in the buffer does not pick
    // another row.
    const QVariant keyValue =
        d->state == State::Edit ? d->original[key->mIndex] : d->rows[d->current][key->mIndex];
    if (keyValue.isNull())
        throw DatasetError("remove of a row without a key: " + d->sql.left(80).toStdString());
    const QString statement = QStringLiteral("delete from %1 where %2 = $1")
                                  .arg(d->tableSql, SqlText::quoteIdentifier(key->mTableColumn));
    {
        // The delete runs in its own transaction, and a DbError from it passes through unchanged.
        Transaction transaction(d->conn);
        d->conn.exec(statement, {keyValue}, statement);
        transaction.commit();
    }
    d->rows.removeAt(d->current);
    d->buffer.clear();
    d->original.clear();
    d->modified = false;
    // The current row stays at the same number, or moves to the new last row: removing row 4 of 5
    // leaves current 3.
    d->current = d->rows.isEmpty() ? -1 : qMin(d->current, int(d->rows.size()) - 1);
    d->setState(State::Browse);
    emit rowsReset();
    emit currentRowChanged(d->current);
    d->refreshDetails(false);
    if (afterDelete)
        afterDelete(*this);
    if (afterScroll)
        afterScroll(*this);
}

// Posts when something was assigned and cancels otherwise. A refused post throws and leaves the
// dataset still editing.
void Dataset::checkBrowseMode() {
    if (!isEditing())
        return;
    if (d->modified)
        post();
    else
        cancel();
}

// False whenever the dataset is not editing, even if modified was left set.
bool Dataset::isModified() const {
    return isEditing() && d->modified;
}

// The state's enum name as text; an unknown value gives an empty string.
QString toString(Dataset::State state) {
    switch (state) {
    case Dataset::State::Inactive:
        return QStringLiteral("Inactive");
    case Dataset::State::Browse:
        return QStringLiteral("Browse");
    case Dataset::State::Edit:
        return QStringLiteral("Edit");
    case Dataset::State::Insert:
        return QStringLiteral("Insert");
    }
    return {};
}
