// The check of the project's input made before a run: it names each value the engine
// cannot use and marks the first one in its input window.
#pragma once

namespace korva::ui {

class TInputWindowHost;

/// Checks the project before a run. When a value cannot be used, opens the input window
/// that holds the first such value, marks its entry (or the layer's edit button for a layer
/// property) and shows every problem in a warning box. Returns true when the run may go on.
bool CheckRunInput(TInputWindowHost& host);

}  // namespace korva::ui
