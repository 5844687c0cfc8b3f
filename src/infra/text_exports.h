#pragma once
#include <cstdint>
#include <string>

#include "base/format.h"
#include "model/grid_list.h"

class CFile;
class CTeamNames;
class CRepartition;
class CCouponStakeTable;
class CCondition1X2;
class CConditionCombi1X2;
class CConditionPrefered;
class CConditionOdds;
class CConditionGridSets;
class CConditionEstimation;
class CConditionConcoursLF;
class CReductorEngine;
class CGridInfo;
class CSystemDocument;

// The plain-text writers of a system: grids as comma-separated lines, grids laid out as
// coupons with the team names, and the full prediction report. Texts are built in UTF-8
// and written through WriteLine, so the files are code page 1252 with CR LF; every width
// and cut counts code page 1252 characters, so accented names stay aligned.

// For each grid, the letter of every match followed by ",": "1,N,2,".
void WritePackedGridsCsv(CFile& file, const CPackedGridList& grids, int32_t count);
// For each grid, the prefix, then the three-character text of every match followed by ",".
void WriteGridsCsv(CFile& file, const CGridList& grids, int32_t count, const std::string& prefix);

// Appends one coupon table of the grids first..last (at most 20 of them) to text: the
// header with the coupon number (above 0) or else the title, a rule, and one line per
// match with the team names and each grid's signs. Every line ends with CR LF.
void WriteCouponBlock(const CTeamNames& names, int32_t couponNumber, int32_t first, int32_t last,
                      const CPackedGridList& grids, const std::string& title, std::string& text);
void WriteCouponBlock(const CTeamNames& names, int32_t couponNumber, int32_t first, int32_t last,
                      const CGridList& grids, const std::string& title, std::string& text);

// The coupons text: a title line, then coupons of gridsPerCoupon grids, each followed by a
// blank line and, when the stake table (may be null) has an entry for it, its cost and
// stake number.
void WriteCouponsText(CFile& file, const CTeamNames& names, int32_t gridsPerCoupon, const CPackedGridList& grids,
                      int32_t count, const CCouponStakeTable* stakes);
void WriteCouponsText(CFile& file, const CTeamNames& names, int32_t gridsPerCoupon, const CGridList& grids,
                      int32_t count, const CCouponStakeTable* stakes);

// One line per match of the game on which the grid has a sign: number, names, signs.
void WriteMatchLines(CFile& file, const CTeamNames& names, const CGrid& grid, const std::string& prefix);
// The percentage table of every match of the game, each line and then the table ended by
// CR LF.
void FormatSignDistribution(const CTeamNames& names, const CRepartition& percentages, std::string& text);

// The sections of the filters; each writes nothing when its condition has nothing to say.
void WriteFilter1X2(CFile& file, const CCondition1X2& condition);
void WriteFilterCombi(CFile& file, const CConditionCombi1X2& condition);
void WriteFilterPrefered(CFile& file, const CConditionPrefered& condition, const CTeamNames& names);
void WriteFilterOdds(CFile& file, const CConditionOdds& condition);
// In a preview the grids are left out once more than 999 have been listed.
void WriteFilterGridSets(CFile& file, const CConditionGridSets& condition, bool preview);
void WriteFilterEstimation(CFile& file, const CConditionEstimation& condition);
void WriteFilterConcours(CFile& file, const CConditionConcoursLF& condition);

// The cost of the system (negative before a reduction) and the guarantee asked for.
void WriteGeneralInformation(CFile& file, double cost, const CReductorEngine& engine);
// The payout classes and figures that the record's estimator gathered over the final
// grids, playedSingles of them; a line saying there is none without a LotoFoot draw.
void WriteEstimationDistribution(CFile& file, const CGridInfo& record, int64_t playedSingles);
// The same for the document's draw and final grids.
void WriteEstimationDistribution(CFile& file, CSystemDocument& doc);

// The final grids (the multiple grids when there are any, else the reduced grids) as
// comma-separated lines, and as coupons of 8 grids with the record's team names and the
// stake table. Raise CFileException when writing fails.
void ExportGridsCsv(CFile& file, CSystemDocument& doc);
void ExportCouponsText(CFile& file, CSystemDocument& doc);

// The full prediction report of the document, with the sections whose switches are on;
// gridsMode 0 lists no grid, 1 lists them as comma-separated lines, 2 as coupons. A
// preview leaves out long lists of grids. Raises CFileException when writing fails.
void ExportFullPrediction(CFile& file, CSystemDocument& doc, bool preview, bool generalInformation,
                          bool generatorPrediction, bool filters, bool finalisedPrediction, bool signDistribution,
                          bool payoutDistribution, int32_t gridsMode, bool stakeNumbers, bool forumTags);

// An empty line, then the cost of each stake number 1 to 30, or a line saying that none
// was entered.
void WriteStakeSummary(CFile& file, const CCouponStakeTable& stakes);
// The link to the product's page and the opening code tag of a forum post, and the
// closing tag.
void WriteForumHeader(CFile& file);
void WriteForumFooter(CFile& file);
// The address of the product's page on the maker's web site.
std::string GetProductPageUrl();
