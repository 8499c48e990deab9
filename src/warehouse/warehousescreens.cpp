#include "warehousescreens.h"

#include "rights/screenregistry.h"

void registerWarehouseScreens([[maybe_unused]] ScreenRegistry &registry) {
}
