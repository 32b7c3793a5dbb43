#pragma once

/// A model of tests/data/hostile, as a user or an attacker may hand it over, and what is to become of it.
struct HostileModel {
  const char* name;
  /// What the reader says of it, or none for a model that is read and drawn as the part `drawnAs` is.
  const char* refusal;
  const char* drawnAs = nullptr;
  /// Why it is not yet drawn so. It must leave the list once it is.
  const char* knownWrong = nullptr;
};

/// Before they were refused or drawn right, each of these ran for up to minutes, died of an escaped kernel error, or
/// drew a wrong picture with success.
inline constexpr HostileModel kHostileModels[] = {
    // Control points moved far away.
    {"vase_control_point_far_off", "line 8: the spline reaches far off the model"},
    {"knob_edge_control_point_far_off", "line 8: the spline reaches far off the model"},
    {"wavy_sheet_edge_control_point_far_off", "line 19: the spline reaches far off the model"},
    {"cam_edge_control_point_far_off", "line 1: the spline reaches far off the model"},
    {"spline_bulge_1e8", "line 6: the spline reaches far off the model"},
    // Faces moved away from their edges.
    {"plane_tilted", "line 11: the edge lies off its face"},
    {"plane_offset_1e6", "line 11: the edge lies off its face"},
    {"cone_apex_on_wrong_vertex", "line 5: the apex lies off its face"},
    // Faces that do not enclose their solid.
    {"face_reversed_sense", "line 32: the loops wind against the face's normal"},
    {"face_duplicated", "line 32: the face uses an edge in the same sense as another face"},
    // The same geometry as a part of the gallery.
    {"empty_body_beside_a_box", nullptr, "box"},
    {"box_edge1_dir_1e7", nullptr, "box"},
};
