#pragma once

// Reads class entries out of zip-based archives (jar, war, ear, zip, jmod).
class CClassArchive
{
};
