#pragma once
// The numbers of a period within one voucher type and point of sale. AFIP authorises the numbers of a pair
// in date order (a voucher dated before the last one is refused, Err 10016), so the first number dated on or
// after the period's first day and the last dated on or before its last day are found by two binary searches
// on CbteFch, each probe one FECompConsultar. The search stops trusting the order as soon as two probes
// contradict it.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace ocelar {

struct LimitesPeriodo {
  // No number of 1..ultimo can be trusted to be in date order: a probe broke it, or a date was not one.
  bool ordenRoto = false;
  // The period's numbers are primero..ultimo; none when primero > ultimo.
  std::int64_t primero = 1, ultimo = 0;
  // Every date probed, by number.
  std::map<std::int64_t, std::string> fechas;
};

// A date of AFIP's form yyyymmdd with a real day (20240229 yes, 20230229 no).
bool EsFechaAfip(const std::string& fecha);

// desde and hasta (yyyymmdd, desde <= hasta) within 1..ultimo. fecha(n) is voucher n's CbteFch; nullopt
// ends the search (the caller knows why) and so does BuscarLimites, with nullopt. Each number is probed at
// most once: ⌈log2(ultimo + 1)⌉ probes for each end at most, fewer when the first search's probes bound the
// second.
std::optional<LimitesPeriodo> BuscarLimites(
    std::int64_t ultimo, const std::string& desde, const std::string& hasta,
    const std::function<std::optional<std::string>(std::int64_t)>& fecha);

}  // namespace ocelar
