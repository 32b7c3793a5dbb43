#pragma once

#include "hlr/framework/scene/entity.h"

/// Expects all that the motor takes for granted in an entity: pcurves that follow their edges and join up, the outer
/// loop first, the face to the left of every coedge, unit normals, and specs that describe the placed geometry.
void ExpectReadyForTheMotor(const NOXMABHLREntity& entity);
