#include "chrono/TransitionJson.h"

#include <cmath>

#include "chrono/Transition.h"
#include "units/ValueParsing.h"

namespace galvo {

std::optional<TJsonTransition> JsonTransition(const TMeasurementRecord& record, std::span<const TDataPoint> points) {
  const std::optional<Real48> current = ParseCurrent(record.current.Get());
  const Extended amperes = current ? current->Value() : 0;
  const TTransitionSearch search = FindTransition(points, amperes > 0 ? 1 : amperes < 0 ? -1 : 0);
  if (!search.found) return std::nullopt;
  TJsonTransition json;
  json.tauS = static_cast<double>(search.found->tau);
  json.quarterPotentialV = static_cast<double>(search.found->quarterPotential);
  if (current) json.iSqrtTauAS05 = static_cast<double>(std::fabs(amperes) * std::sqrt(search.found->tau));
  json.method = kTransitionMethod;
  return json;
}

}  // namespace galvo
