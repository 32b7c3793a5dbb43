#pragma once

#include <string>
#include <string_view>

#include "examples/draw/draw_model.h"

/// A turn about a random axis and a shift by up to `reach` along each axis. A seed gives the same motion everywhere.
NOXtransf RandomMotion(unsigned seed, double reach);

/// Moves a model and its view together by a turn, a shift and a uniform scale, draws it, and brings the drawing back
/// onto the paper of the view as given. The model's geometry stays moved.
TimedDrawing DrawMoved(Model& model, const View& view, const NOXtransf& motion);

/// The text of a model whose planes, spheres, tori and circular cones have their reference directions turned by
/// `angle` about their normals or axes: the same shapes, with their parameters, and so their seams, elsewhere.
std::string TurnReferenceDirections(std::string_view modelText, double angle);
