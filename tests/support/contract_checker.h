#pragma once

#include <string>

#include "host/topology/body.h"

/// What a body must meet, besides the contract of docs/host_kernel.md.
struct ContractTerms {
  /// Every edge has two uses that run opposite ways.
  bool solid = true;
  /// How far a pcurve's image, an edge and its vertices may lie from each other.
  double gap = 1e-6;
};

/// One line for each way in which a body, whose closed faces have been split and given pcurves, breaks the contract.
/// Empty when it keeps it.
std::string ContractViolations(BODY* body, const ContractTerms& terms = {});

/// The area of all the body's faces, split or not, to about five digits.
double SurfaceArea(BODY* body);
double FaceArea(const FACE* face);

/// The volume that a solid's faces enclose, counted negative where their normals point into the material.
double EnclosedVolume(BODY* body);
