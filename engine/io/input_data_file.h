// Readers of the input data file (the project file) and of the CPT data file.
#pragma once

#include <istream>
#include <string>

#include "engine/model/analysis_input.h"

namespace korva::io {

/// Reads the input data file record by record into `input` and `soil`, applying the
/// section rules after the pile record, the end-section default after the end-section
/// record and the per-point conversion after each soil point (which also finds
/// `waterTableDepth`). Values the run cannot use (codes out of range, an increment or
/// modulus not above 0, counts above the capacities, soil points out of depth order)
/// throw InputError naming `fileLabel`, the record and the line.
void ReadInputDataFile(std::istream& in, const std::string& fileLabel, AnalysisInput& input,
                       SoilPointTable& soil, double& waterTableDepth);

/// Reads the CPT data file: a line with the unit code and the number of points, then one
/// line of depth and cone resistance per point. More than 1000 points, a negative count
/// or unreadable numbers throw InputError. Returns the line of the first point whose depth
/// is not below that of the point before it (0 when the depths increase throughout), for
/// the report's warning.
///
/// After the points (and the sounding's source line) a piezocone block may follow: a line
/// "piezocone a" with the cone's net area ratio a, then one line per point with its sleeve
/// friction and pore pressure u2 (psf or kPa, "*" where the sounding gives none). Readers
/// of the points alone stop before it, so a file with the block is read as before by
/// them. The ratio goes to `netAreaRatio` when given (the value stays when there is no
/// block).
int ReadCptDataFile(std::istream& in, const std::string& fileLabel, CptProfile& cpt,
                    double* netAreaRatio = nullptr);

}  // namespace korva::io
