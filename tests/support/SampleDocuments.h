// Documents as the program makes them, without a store: a delivery note of any number of
// lines, for the tests of drawing, printing and printing again.
#pragma once

#include "backoffice/DeliveryNote.h"

// The note of customer 325 (Jansen, Utrecht) finished on 05-03-2024 at 14:05: the given
// number of delivered lines, each with a batch code, and one line taken back.
DeliveryNote SampleNote(int lines);
