/*
 * Builds the fixed table sets of the document families and the factory functions of SaveRule. Each
 * family function fills a DocumentFamily in field order: header table, line table, header
 * sequence, line sequence and numbering function. The rule factories pair a kind with a message, a
 * condition and an effect. requireFilled and requireNonZero are Refuse rules whose condition tests
 * one named field of the row.
 */
#include "documentdeclaration.h"

#include "documentscreenparts.h"

using namespace DocumentTexts;
using namespace DocumentParts;

DocumentFamily DocumentFamily::production()
{
    return {QStringLiteral("orvena_db3.bukti"), QStringLiteral("orvena_db3.bukti_detail"),
            QStringLiteral("orvena_db3.no_register"), QStringLiteral("orvena_db3.no_register"),
            QStringLiteral("orvena_db3.fno_urut")};
}

DocumentFamily DocumentFamily::tollDyeing()
{
    // Toll dyeing alone numbers headers from ibukti_mkl, while its lines still take no_register.
    return {QStringLiteral("orvena_db3.bukti_mkl"), QStringLiteral("orvena_db3.bukti_detail_mkl"),
            QStringLiteral("orvena_db3.ibukti_mkl"), QStringLiteral("orvena_db3.no_register"),
            QStringLiteral("orvena_db3.fno_urut")};
}

DocumentFamily DocumentFamily::warehouse()
{
    return {QStringLiteral("orvena_db3.bukti4"), QStringLiteral("orvena_db3.bukti_detail4"),
            QStringLiteral("orvena_db3.no_register"), QStringLiteral("orvena_db3.no_register"),
            QStringLiteral("orvena_db3.fno_urut")};
}

DocumentFamily DocumentFamily::jetDyeing()
{
    // Jet dyeing alone uses no_register4 for both sequences and fno_urut2 for numbering.
    return {QStringLiteral("orvena_db3.bukti2"), QStringLiteral("orvena_db3.bukti_detail2"),
            QStringLiteral("orvena_db3.no_register4"), QStringLiteral("orvena_db3.no_register4"),
            QStringLiteral("orvena_db3.fno_urut2")};
}

DocumentFamily DocumentFamily::archived()
{
    return {QStringLiteral("orvena_db3.bukti_2017"), QStringLiteral("orvena_db3.bukti_detail_2017"),
            QStringLiteral("orvena_db3.no_register"), QStringLiteral("orvena_db3.no_register"),
            QStringLiteral("orvena_db3.fno_urut")};
}

SaveRule SaveRule::refuse(QString message, std::function<bool(const Dataset &)> when,
                          std::function<void(Dataset &)> effect)
{
    return {Kind::Refuse, std::move(message), std::move(when), std::move(effect)};
}

SaveRule SaveRule::warn(QString message, std::function<bool(const Dataset &)> when,
                        std::function<void(Dataset &)> effect)
{
    return {Kind::Warn, std::move(message), std::move(when), std::move(effect)};
}

SaveRule SaveRule::compute(std::function<void(Dataset &)> effect)
{
    // With `when` left unset, a Compute rule applies to every row.
    return {Kind::Compute, {}, {}, std::move(effect)};
}

SaveRule SaveRule::requireFilled(const QString &field, QString message)
{
    // The field name is captured by value, so the condition stays valid after the caller's string
    // is gone.
    return refuse(std::move(message), [field](const Dataset &row) { return isBlank(row, field); });
}

SaveRule SaveRule::requireNonZero(const QString &field, QString message)
{
    return refuse(std::move(message), [field](const Dataset &row) {
        Field *f = row.findField(field);
        // A field missing from the row counts as zero and refuses. A value of 0.0 refuses, while
        // 0.5 passes.
        return !f || f->isNull() || f->asFloat() == 0;
    });
}
