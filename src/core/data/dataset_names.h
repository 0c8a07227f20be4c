/*
 * Keeps X-macro lists: each takes a macro X and applies it once to every name, so one list can
 * produce several kinds of declaration. TData expands its table and query lists twice each, into
 * accessors and into the pointer members those accessors dereference; TData2 does the same with
 * its table list. A name added here therefore yields both at once, and it must be a valid C++
 * identifier because an underscore is pasted onto it.
 */
#pragma once

// The datasets and queries of the two data modules, in component order, for the typed accessors
// of TData and TData2 (Data().c_hrkt(), Data2().prg_ayar()). The catalogue holds their
// definitions; a test keeps these lists equal to it.

#define KV_DATA_TABLES(X)                                                                                              \
    X(isyeri)                                                                                                          \
    X(aktif) X(g_ayar) X(kullanici) X(kontrol) X(i_ayar) X(dty_ayar) X(stok) X(stok_2) X(s_hrkt) X(s_hrkt_2)           \
        X(s_hrkt_3) X(s_hrkt_wtransfer) X(sh_bky) X(sh_bky2) X(sh_bky3) X(sh_bky4) X(s_barkod) X(s_barkod_2)           \
            X(s_barkod_3) X(s_grup) X(s_birim) X(s_tur) X(s_toptanci) X(s_kalite) X(sh_tmp) X(sb_tmp) X(cari)          \
                X(cari_2) X(bakiye) X(bakiye_2) X(bakiye_devir) X(dvz_brm) X(dvz_brm_2) X(dvz_dty) X(dvz_dty_2)        \
                    X(aktif_kur) X(c_hrkt) X(c_hrkt_2) X(c_hrkt_3) X(c_hrkt_4) X(c_hrkt_5) X(c_hrkt_wtransfer)         \
                        X(c_grup) X(ch_tmp) X(cb_tmp) X(cb_tmp2) X(devir_ch_tmp) X(fatura) X(fatura2) X(f_tmp)         \
                            X(f_hrkt) X(f_hrkt3) X(f_hrkt4) X(f_hrkt6) X(fh_tmp) X(fh_tmp2) X(f_grup) X(rf_tmp)        \
                                X(rfh_tmp) X(f_dzyn) X(fd_nesne) X(taksit) X(taksit_2) X(t_hrkt) X(t_hrkt2) X(t_odeme) \
                                    X(t_odeme2) X(t_hrkt3) X(tl_tmp) X(t_grup) X(rt_hrkt) X(uretim) X(u_tmp) X(u_hrkt) \
                                        X(u_hrkt3) X(uh_tmp) X(uh_tmp2) X(u_grup) X(ru_tmp) X(ruh_tmp) X(ur_plan)      \
                                            X(ur_plan_mirror) X(table_2) X(bar_dzyn) X(bar_dzyn2) X(bar_bilgi)         \
                                                X(bar_bilgi2) X(bar_bilgi_arama) X(e_entegre)

// Kept apart from the tables because these names expand to db::Query accessors and pointers, not
// to db::Table ones.
#define KV_DATA_QUERIES(X)                                                                                             \
    X(genel_sorgu_Q) X(ek_raporlar_Q) X(sorQ) X(ceksenet_sorgu_Q) X(Ozel_Sorgu_1) X(Ozel_Sorgu_2) X(dvz_gunluk_kurQ)

// There is no matching query list for TData2, so it has no typed query accessors.
#define KV_DATA2_TABLES(X) X(yetki) X(yetki_log) X(sg_hrkt) X(prg_ayar)
