#include "drivers/sim/DiffusionLayer.h"

#include <cmath>

namespace galvo {
namespace {

constexpr double kGrowth = 1.08;  // spacing ratio of neighbouring cells
constexpr std::size_t kMostNodes = 400;

}  // namespace

DiffusionLayer::DiffusionLayer(double diffusion, double shortestStep, double horizon) : diffusion_(diffusion) {
  // The first cell is about one diffusion length of the shortest step; the
  // grid ends six diffusion lengths of the horizon away.
  const double first = std::sqrt(diffusion * shortestStep);
  const double depth = 6.0 * std::sqrt(diffusion * horizon);
  double h = first;
  // The depth is a distance, summed in doubles on purpose; the node count
  // bounds the loop, whatever the rounding of the sum.
  for (double x = 0.0; x < depth && spacing_.size() < kMostNodes; x += h, h *= kGrowth)  // NOLINT(cert-flp30-c)
    spacing_.push_back(h);
  const std::size_t n = spacing_.size();
  volume_.resize(n);
  volume_[0] = spacing_[0] / 2.0;
  for (std::size_t j = 1; j < n; ++j) volume_[j] = (spacing_[j - 1] + spacing_[j]) / 2.0;
  volumeRate_.resize(n);
  sub_.resize(n);
  upper_.resize(n);
  pivot_.resize(n);
  response_.resize(n);
}

void DiffusionLayer::Prepare(double dt) {
  if (dt == preparedDt_) return;
  preparedDt_ = dt;
  const std::size_t n = nodes();
  // Node j: V_j/dt (c_j' - c_j) = D (c_{j+1}' - c_j')/h_j - D (c_j' - c_{j-1}')/h_{j-1}
  double previousUpper = 0.0;
  for (std::size_t j = 0; j < n; ++j) {
    const double left = j > 0 ? diffusion_ / spacing_[j - 1] : 0.0;
    const double right = diffusion_ / spacing_[j];
    volumeRate_[j] = volume_[j] / dt;
    const double diagonal = volumeRate_[j] + left + right;
    sub_[j] = -left;
    const double reduced = diagonal - sub_[j] * previousUpper;
    pivot_[j] = 1.0 / reduced;
    upper_[j] = j + 1 < n ? -right * pivot_[j] : 0.0;
    previousUpper = upper_[j];
  }
  for (std::size_t j = 0; j < n; ++j) response_[j] = 0.0;
  response_[0] = 1.0;
  Solve(response_);
}

void DiffusionLayer::Solve(std::span<double> values) const {
  const std::size_t n = nodes();
  values[0] *= pivot_[0];
  for (std::size_t j = 1; j < n; ++j) values[j] = (values[j] - sub_[j] * values[j - 1]) * pivot_[j];
  for (std::size_t j = n - 1; j-- > 0;) values[j] -= upper_[j] * values[j + 1];
}

void DiffusionLayer::StepWithoutFlux(std::span<const double> from, double bulk, std::span<double> to) const {
  const std::size_t n = nodes();
  for (std::size_t j = 0; j < n; ++j) to[j] = volumeRate_[j] * from[j];
  to[n - 1] += diffusion_ / spacing_[n - 1] * bulk;
  Solve(to);
}

void DiffusionLayer::ApplyFlux(double flux, std::span<double> to) const {
  for (std::size_t j = 0; j < nodes(); ++j) to[j] -= flux * response_[j];
}

}  // namespace galvo
