// Phenology: yearly onset and offset days, growing season index, daily
// phenology and litterfall, water-stress days and senescence.
#pragma once

#include "base/ini.h"
#include "pointvesk_struct.h"
#include "vesk_struct.h"

// Run before dayphen(), which reads the arrays sized here. With GSI_flag set, the onset and offset
// arrays must already hold at least metyears entries.
int prephenology(file logfile, const control_struct* ctrl, const epconst_struct* epc, const siteconst_struct* sitec,
                 const metarr_struct* metarr, phenarray_struct* phenarr);
// Swapping with empty vectors releases the capacity too; dayphen() then refuses every day.
int free_phenmem(phenarray_struct* phenarr);

int GSI_init(file init, GSI_struct* GSI);
int GSI_calculation(const metarr_struct* metarr, const control_struct* ctrl, const siteconst_struct* sitec,
                    const epconst_struct* epc, GSI_struct* GSI, phenarray_struct* phenarr);

// metday counts from the start of the met series: metday 400 with metyr 1 gives day 35.
int dayphen(const phenarray_struct* phenarr, phenology_struct* phen, int metday, int metyr);
// Call once per simulated day, since deciduous litterfall advances the increments kept in epv.
// Pools are only read; with 4 days left, pool 10 and increment 0, the next increment is 1.25.
int phenology(const control_struct* ctrl, const epconst_struct* epc, const phenology_struct* phen, epvar_struct* epv,
              cstate_struct* cs, cflux_struct* cf, nstate_struct* ns, nflux_struct* nf);
// For 100 C, leaf_cn 25 and leaflitr_cn 50, 2 N falls and 2 N is retranslocated.
int leaf_litfall(const epconst_struct* epc, double litfallc, cflux_struct* cf, nflux_struct* nf);
int froot_litfall(const epconst_struct* epc, double litfallc, cflux_struct* cf, nflux_struct* nf);
int fruit_litfall(const epconst_struct* epc, double litfallc, cflux_struct* cf, nflux_struct* nf);
int softstem_litfall(const epconst_struct* epc, double litfallc, cflux_struct* cf, nflux_struct* nf);

int waterstress_days(int yday, const phenology_struct* phen, epvar_struct* epv, const epconst_struct* epc);
int senescence(const epconst_struct* epc, const grazing_struct* GRZ, cstate_struct* cs, cflux_struct* cf,
               nstate_struct* ns, nflux_struct* nf, epvar_struct* epv);
