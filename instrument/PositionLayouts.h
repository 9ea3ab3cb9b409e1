// The text layouts of a latitude and a longitude, one table for every formatter of a
// position (the GPS position on the screens, a waypoint record's coordinates): the
// hemisphere letter first, then by the PositionFormat setting 0 degrees and decimal
// minutes, 1 degrees, minutes and seconds, 2 decimal degrees. Latitudes have two degree
// digits, longitudes three. Each formatter keeps its own arithmetic.
#pragma once

struct PositionLayout {
  char Positive, Negative; // the hemisphere letters: north or east, south or west
  const char* Minutes;     // letter, whole degrees, minutes
  const char* Seconds;     // letter, whole degrees, whole minutes, seconds
  const char* Decimal;     // letter, degrees
};

inline constexpr PositionLayout LatitudeLayout = {'N', 'S', "%c%02d\xB0%06.3f",
                                                  "%c%02d\xB0%02d'%05.2f", "%c%08.5f\xB0"};
inline constexpr PositionLayout LongitudeLayout = {'E', 'W', "%c%03d\xB0%06.3f",
                                                   "%c%03d\xB0%02d'%05.2f", "%c%09.5f\xB0"};
