/*
 * Binds the general picture-field helpers to the logo columns of `isyeri` and works out the state
 * of the logo menu from them. The menu and the click on the logo use the same test for an active
 * company, so both follow the stored choice under the same conditions.
 */
#include "core/company/company_logo.h"

#include "core/data/data_modules.h"

namespace core {

namespace {

constexpr PictureFields kLogo{"LOGO_YOLU", "LOGO_TRANSPARENT", "LOGO_ORTALA_UZAT"};

bool hasRow(db::Table& table)
{
    return table.isActive() && !table.isEmpty();
}

// A cleared `aktif` row holds 0 in AKTIFISYERINO, so only a value above 0 counts as an active
// company.
bool activeCompanyAndRows(TData& data)
{
    db::Table& aktif = data.aktif();
    db::Table& isyeri = data.isyeri();
    return hasRow(aktif) && aktif.fieldByName("AKTIFISYERINO").asFloat() > 0 && isyeri.isActive()
        && isyeri.recordCount() > 0;
}

} // namespace

LogoMenuState logoMenuState(TData& data)
{
    LogoMenuState state;
    const PictureMenuState picture = pictureMenuState(data.isyeri(), kLogo);
    state.fileActions = picture.fileActions;
    state.transparentChecked = picture.transparentChecked;
    state.stretchChecked = picture.stretchChecked;
    state.clickMenuEnabled = activeCompanyAndRows(data);
    // Without an active company the stored choice is not read, and clickChoice keeps its default
    // "1".
    if (state.clickMenuEnabled)
        state.clickChoice = pictureClickChoice(data);
    return state;
}

LogoAction logoClickAction(TData& data)
{
    if (!activeCompanyAndRows(data))
        return LogoAction::Load;
    return pictureActionOfChoice(pictureClickChoice(data));
}

void setLogoPath(TData& data, const QString& path)
{
    setPicturePath(data.isyeri(), kLogo, path);
}

void removeLogo(TData& data)
{
    removePicture(data.isyeri(), kLogo);
}

void toggleLogoTransparent(TData& data)
{
    togglePictureTransparent(data.isyeri(), kLogo);
}

void setLogoStretch(TData& data, bool stretch)
{
    setPictureStretch(data.isyeri(), kLogo, stretch);
}

void setLogoClickChoice(TData& data, int choice)
{
    setPictureClickChoice(data, choice);
}

} // namespace core
