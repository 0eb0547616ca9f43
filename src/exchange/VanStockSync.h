// The van stock from the web shop: replacing `voorraad` by the downloaded figures and
// removing the uploaded orders that those figures already account for.
#pragma once

// Replaces the stock by the lines of BusVoorraad.csv after its first line, the stamp
// (yyyymmddhhmm) up to which the web shop counted uploaded orders. Finished orders
// uploaded before the stamp are backed up and removed with their lines and batch codes.
// Afterwards the order list holds the selected customer's open orders again.
void ImportVanStock();

// "Sync voorraad": downloads the van stock and imports it; a failed download is told and
// an earlier BusVoorraad.csv is imported again.
void SyncVanStock();
