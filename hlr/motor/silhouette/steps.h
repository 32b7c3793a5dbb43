#pragma once

#include "hlr/motor/silhouette/isoline_grid.h"

// The steps from the sampled grid of a face to silhouettes in its loops, in their order.

/// Joins the sign changes of neighbouring cells into chains, which end at the sides of the grid or at saddles, or
/// close. False when no cell has any.
bool BuildChains(FaceSilhouettes& found, const IsolineGrid& grid);

/// Splits the face's boundary wherever a silhouette meets it, and adds a crossing point there.
void FindBoundaryCrossings(FaceSilhouettes& found, const IsolineGrid& grid);

/// Ties each crossing point of the boundary into the chain that passes it.
void AnchorChains(FaceSilhouettes& found, const IsolineGrid& grid);

/// Takes out of the chains what runs along an edge that is a silhouette itself.
void SplitChainsAtBoundaryContacts(FaceSilhouettes& found);

/// Gives a node to each saddle that lies on the face.
void PlaceInterSilhNodes(FaceSilhouettes& found);

/// Makes an edge of each span between two anchored points that runs through the inside of the face.
void CreateSilhouetteEdges(FaceSilhouettes& found, const IsolineGrid& grid);

/// Links the cosedges of those edges into the face's loops. False when they form no consistent rings.
bool SpliceSilhouettes(const FaceSilhouettes& found);

/// Splices the silhouettes, or else takes them back: the face loses its region, and the model every edge from the
/// face's first silhouette on. False then. The face's silhouettes must be the last edges of the model.
bool FinishSilhouettes(const FaceSilhouettes& found);
