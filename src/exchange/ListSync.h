// The article list and the customer list from the web shop: downloading them, checking
// the downloaded files and replacing the tables `assortiment` and `klantlijst` by their
// rows. The information document download serves the van stock too.
#pragma once

#include <string>

// The article list's address at the web shop domein for the web user and token, the values
// placed as they are.
std::string ArticleListAddress(const std::string& domein, const std::string& user, const std::string& token);

// "Sync lijsten": the article list, then the customer list, each downloaded and imported.
// A failed download is told, and the file of an earlier synchronisation is imported again.
void SyncLists();

// Saves the article list as assortiment.csv (with a zero byte after it), or shows and
// logs why it could not be had (the token masked); an earlier file then stays.
void DownloadAssortment();

// Fetches the information document of type 7 (customers) or 8 (van stock) and writes its
// data to Klantlijst.csv or BusVoorraad.csv. A failed download, an answer without a
// document and an incomplete document leave the earlier file; the first and the last are
// shown and logged.
void DownloadDocument(int type);

// The downloaded files beside the executable.
std::string AssortmentFilePath();    // assortiment.csv
std::string CustomerListFilePath();  // Klantlijst.csv
std::string VanStockFilePath();      // BusVoorraad.csv

// True (after telling the person why) when the file is missing or empty; false when it
// can be imported.
bool CheckDownloadedFile(const std::string& path);

// Replaces the articles by those of assortiment.csv (its first line is a header). Lines
// that give no article, and later lines of an APN already read, are passed over.
void ImportAssortment();

// Replaces the customers by those of Klantlijst.csv. Lines that give no customer, and
// later lines of a customer number already read, are passed over.
void ImportCustomerList();
