// The cone-sounding readers of the desktop program, bound into the module _korva.
#pragma once

#include <pybind11/pybind11.h>

namespace korva::python {

/// Adds read_cpt and cpt_points to the module.
void BindCpt(pybind11::module_& m);

}  // namespace korva::python
