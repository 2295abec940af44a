// Fuzz target: the recovery of an interrupted save on planted temporaries and journals.
#include "tests/fuzz/journal_recovery_check.h"
#define KORVA_FUZZ_CHECK korva::fuzz::CheckJournalRecovery
#include "tests/fuzz/fuzz_main.h"
