// Direct printing for the property pages: the raw job on the sheet's printer, the barcode test data and
// its rules, and the command fragments the test prints share.
#pragma once

#include "printing/barcode_data_rules.h"
#include "printing/command_fragments.h"
#include "printing/raw_job.h"
#include "printing/test_data.h"
