// Tables of the document designs subsystem: print designs and their objects.

#include "core/catalogue/subsystems.h"
#include "core/catalogue/table_rows.h"

namespace core::catalogue::detail {

using namespace rows;

namespace {

db::TableDef f_dzyn()
{
    return table("f_dzyn.DB",
                 columns({
                     {"AUTO_F_DZYNNO", Auto},
                     {"DIZAYN_ADI", A, 30},
                     {"KAGIT_BOYU", N},
                     {"KAGIT_ENI", N}, // custom paper, mm
                     {"FORM_YUKSEKLIK", N},
                     {"FORM_GENISLIK", N},
                     {"USTPANEL_YUKSEKLIK", N},
                     {"ALTPANEL_YUKSEKLIK", N},
                     {"SATIR_YUKSEKLIK", N},
                     {"ANADIZAYN_NO", N},        // design kind
                     {"LOGICAL#", L, 0, 25, 30}, // engine and page-end options
                     {"ALPHA7", A, 50},          // paper size name
                     {"ALPHA8", A, 100},         // orientation
                     {"ALPHA9", A, 255},         // output bin
                     {"NUMBER1", N},
                     {"NUMBER2", N},      // top and left margins, mm
                     {"ALPHA10", A, 255}, // generated report file name
                     {"DATE1", D},
                     {"TIME1", T}, // last change
                     {"DATE2", D},
                     {"TIME2", T}, // last generation of the report file
                 }),
                 "AUTO_F_DZYNNO");
}

db::TableDef fd_nesne()
{
    return table("fd_nesne.DB",
                 columns({
                     {"AUTO_FD_NESNE_NO", Auto},
                     {"F_DZYNNO", N},
                     {"NESNE", A, 30},
                     {"TURU", A, 30},
                     {"PARENTI", A, 30},
                     {"TABLO_ADI", A, 30},
                     {"ALAN_ADI", A, 30},
                     {"ALAN_TITLE_EDIT", A, 255},
                     {"ALAN_TITLE_MEMO", Memo}, // label text or picture path
                     {"SOL", N},
                     {"UST", N},
                     {"YUKSEKLIK", N},
                     {"GENISLIK", N},
                     {"SIGMAYINCA", S},
                     {"HIZALAMA", S},
                     {"F_COLOR", A, 30},
                     {"F_NAME", A, 30},
                     {"F_SIZE", N},
                     {"F_BOLD", L},
                     {"F_ITALIC", L},
                     {"F_UNDERLINE", L},
                     {"F_STRIKEOUT", L},
                     {"LOGICAL#", L, 0, 1, 5}, // frame lines, thick frame
                 }),
                 "AUTO_FD_NESNE_NO", {index("i_f_dzynno", "F_DZYNNO")});
}

} // namespace

std::vector<db::TableDef> designsTables()
{
    return {f_dzyn(), fd_nesne()};
}

} // namespace core::catalogue::detail
