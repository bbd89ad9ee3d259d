#pragma once
// Semi-infinite linear diffusion of one species in front of a planar
// electrode, on a grid whose spacing grows geometrically away from the
// surface: fine where the concentration changes fast, coarse in the bulk.
// Each step is implicit (backward Euler), so any step length is stable.
//
// The step is linear in the flux through the surface, so it is solved once
// without flux and once per unit flux; the kinetics then choose the flux by
// a scalar equation and the two solutions are combined.

#include <cstddef>
#include <span>
#include <vector>

namespace galvo {

class DiffusionLayer {
 public:
  // diffusion in cm2/s. The grid resolves steps of shortestStep seconds at the
  // surface and reaches so far that the bulk stays untouched for horizon seconds.
  DiffusionLayer(double diffusion, double shortestStep, double horizon);

  std::size_t nodes() const { return volume_.size(); }

  // Readies a step of dt seconds (kept until another length is asked for).
  void Prepare(double dt);
  // The prepared step from `from` with no flux through the surface; the
  // far end is held at `bulk`.
  void StepWithoutFlux(std::span<const double> from, double bulk, std::span<double> to) const;
  // How far the surface value of a step falls per unit of flux
  // (mol cm-2 s-1) leaving the solution through the surface.
  double SurfaceFallPerFlux() const { return response_[0]; }
  // Adds to a step's result the effect of that flux leaving the solution.
  void ApplyFlux(double flux, std::span<double> to) const;

 private:
  void Solve(std::span<double> values) const;

  double diffusion_;
  std::vector<double> spacing_;  // h_j between node j and j + 1 (the last reaches the bulk node)
  std::vector<double> volume_;   // control volume of node j
  double preparedDt_ = -1.0;
  std::vector<double> volumeRate_;  // volume_ / prepared dt
  std::vector<double> sub_;         // tridiagonal matrix of the prepared step
  std::vector<double> upper_;       // upper diagonal after elimination
  std::vector<double> pivot_;       // 1 / diagonal after elimination
  std::vector<double> response_;    // the step's answer to a unit flux
};

}  // namespace galvo
