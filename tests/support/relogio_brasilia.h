// tests/support/relogio_brasilia.h — the one clock of the local services (the homologation
// authorities and every city of the local NFS-e service): the moment in Brasília time, UTC-3 all
// year (no daylight saving since 2019), whatever the zone of the machine they run on.
#pragma once
#include <ctime>
#include <string>

namespace orvo::testing {

// The offset every moment of the clock carries.
inline constexpr const char* kFusoDeBrasilia = "-03:00";

// The wall time in Brasília at `instante` (now by default), field by field.
inline std::tm HoraDeBrasilia(std::time_t instante = std::time(nullptr)) {
  const std::time_t brasilia = instante - 3 * 3600;
  std::tm tm{};
  gmtime_r(&brasilia, &tm);
  return tm;
}

// The Brasília wall time at `instante` in a strftime form ("%d/%m/%Y", "%H:%M:%S"...).
inline std::string HoraDeBrasilia(const char* formato, std::time_t instante = std::time(nullptr)) {
  const std::tm tm = HoraDeBrasilia(instante);
  char texto[64];
  return std::string(texto, std::strftime(texto, sizeof texto, formato, &tm));
}

// The moment as a date-time of the layouts without a zone ("2026-12-14T10:31:00", Brasília's wall
// time, as the cities write it).
inline std::string DataHoraDeBrasilia(std::time_t instante = std::time(nullptr)) {
  return HoraDeBrasilia("%Y-%m-%dT%H:%M:%S", instante);
}

// The moment with its offset ("2026-12-14T10:31:00-03:00").
inline std::string DataHoraComFusoDeBrasilia(std::time_t instante = std::time(nullptr)) {
  return DataHoraDeBrasilia(instante) + kFusoDeBrasilia;
}

}  // namespace orvo::testing
