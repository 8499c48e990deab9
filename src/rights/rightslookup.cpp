#include "rightslookup.h"

#include "core/dataset.h"

bool isRightGranted(const QVariant &value) {
    return !value.isNull() && value.toString() == QLatin1String("1");
}

RightsFlags lookupRights(const Dataset &menuUser, const QString &menuName) {
    RightsFlags flags;
    if (!menuUser.isOpen())
        return flags;
    const QStringList fields = menuUser.fieldNames();
    const int component = fields.indexOf(QStringLiteral("nama_component"));
    if (component < 0)
        return flags;
    for (int row = 0; row < menuUser.rowCount(); ++row) {
        if (menuUser.valueAt(row, component).toString() != menuName)
            continue;
        auto granted = [&](const char *column) {
            const int index = fields.indexOf(QString::fromLatin1(column));
            return index >= 0 && isRightGranted(menuUser.valueAt(row, index));
        };
        flags.inputRight = granted("hak_input");
        flags.designRight = granted("hak_design");
        flags.exportRight = granted("hak_export");
        break;
    }
    return flags;
}

void evaluateRights(TDMFrm &session, const QString &menuName) {
    session.rights() = lookupRights(*session.QMenuUser, menuName);
}
