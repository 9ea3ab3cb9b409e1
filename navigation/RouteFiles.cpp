// Route files and their pages.
#include "navigation/RouteFiles.h"

uint8_t RouteMode = 0;

void PowerOnRouteFiles() {
  RouteMode = 0;
}
