/*
 * Declares scene classes and motor records by name, so that headers can point to one another's
 * types without including their definitions.
 */
#pragma once

class NOXMABHLRCurve;
class NOXMABHLREdge;
class NOXMABHLREntity;
class NOXMABHLRFace;
class NOXMABHLRPCurve;
class NOXMABHLRSurface;
class NOXMABHLRVertex;

class NOXcHdSface;
struct NOXcCosedge;
struct NOXcEntity;
struct NOXcHedge;
struct NOXcHface;
struct NOXcJump;
struct NOXcMedge;
struct NOXcFiledPiece;
struct NOXcNode;
struct NOXcSedge;
struct NOXcSegment;
struct NOXcSface;
struct NOXcSloop;
struct ViewRecord;
