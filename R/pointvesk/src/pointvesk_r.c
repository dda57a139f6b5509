/* The R functions of the package over the C interface of libpointvesk
 * (pointvesk.h): a model is an external pointer closed by its finalizer,
 * and every failure of the model becomes an R error carrying its messages. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <string.h>

#include <R.h>
#include <Rinternals.h>
#include <R_ext/Rdynload.h>

#include <pointvesk.h>

static void model_finalizer(SEXP ptr)
{
    pv_model* m = (pv_model*)R_ExternalPtrAddr(ptr);
    if (m) {
        pv_close(m);
        R_ClearExternalPtr(ptr);
    }
}

static pv_model* model_of(SEXP ptr)
{
    if (TYPEOF(ptr) != EXTPTRSXP) Rf_error("not a pointvesk model");
    pv_model* m = (pv_model*)R_ExternalPtrAddr(ptr);
    if (!m) Rf_error("the pointvesk model has been released");
    return m;
}

/* The model's messages without the last line end, as an R error. */
static void model_error(const pv_model* m, const char* what)
{
    const char* e = pv_error(m);
    size_t n = strlen(e);
    while (n > 0 && (e[n - 1] == '\n' || e[n - 1] == '\r')) --n;
    Rf_error("%s%.*s", what, (int)n, e);
}

SEXP pvr_open(SEXP ini)
{
    if (!Rf_isString(ini) || Rf_length(ini) != 1 || STRING_ELT(ini, 0) == NA_STRING)
        Rf_error("ini must be the name of one INI file");
    pv_model* m = pv_open(Rf_translateCharUTF8(STRING_ELT(ini, 0)));
    if (!m) Rf_error("pointvesk: out of memory");
    SEXP ptr = PROTECT(R_MakeExternalPtr(m, R_NilValue, R_NilValue));
    R_RegisterCFinalizerEx(ptr, model_finalizer, TRUE);
    if (pv_error(m)[0]) model_error(m, "");  /* the finalizer closes m */
    UNPROTECT(1);
    return ptr;
}

/* One run: outputs (character), parameters by name with numeric or
 * character values of length one. Returns list(year, yday, month, day,
 * values, codes, phase), yday counted from 1 and the dates those of the
 * days' weather records. When the years of the days are those of `known`
 * (the last run's, as this returned them), year is `known` itself and
 * yday, month, day and phase are NULL: the caller has them. */
SEXP pvr_run(SEXP ptr, SEXP outputs, SEXP names, SEXP values, SEXP known)
{
    pv_model* m = model_of(ptr);
    pv_reset(m);
    const R_xlen_t nout = XLENGTH(outputs);
    size_t len = 1;
    for (R_xlen_t i = 0; i < nout; ++i) len += strlen(Rf_translateCharUTF8(STRING_ELT(outputs, i))) + 1;
    char* list = R_alloc(len, 1);
    list[0] = '\0';
    for (R_xlen_t i = 0; i < nout; ++i) {
        if (i) strcat(list, ",");
        strcat(list, Rf_translateCharUTF8(STRING_ELT(outputs, i)));
    }
    if (pv_select(m, list)) model_error(m, "");
    for (R_xlen_t i = 0; i < XLENGTH(names); ++i) {
        const char* name = Rf_translateCharUTF8(STRING_ELT(names, i));
        SEXP v = VECTOR_ELT(values, i);
        int rc = Rf_isString(v) ? pv_set_text(m, name, Rf_translateCharUTF8(STRING_ELT(v, 0)))
                                : pv_set(m, name, Rf_asReal(v));
        if (rc) model_error(m, "");
    }
    if (pv_run(m)) model_error(m, "the run failed:\n");

    const long n = pv_days(m);
    int protected = 0;
    SEXP out = PROTECT(Rf_allocVector(VECSXP, 7));
    SEXP codes = PROTECT(Rf_allocVector(INTSXP, nout));
    SEXP series = PROTECT(Rf_allocVector(VECSXP, nout));
    protected = 3;
    if (pv_selection(m, INTEGER(codes), (long)nout) != (long)nout) model_error(m, "");
    /* The single-precision values as collected, each made a double (exactly). */
    float* all = (float*)R_alloc((size_t)(n * nout > 0 ? n * nout : 1), sizeof(float));
    if (pv_values(m, all, n * (long)nout) != n * (long)nout) model_error(m, "");
    for (R_xlen_t i = 0; i < nout; ++i) {
        SEXP v = Rf_allocVector(REALSXP, n);
        SET_VECTOR_ELT(series, i, v);
        double* d = REAL(v);
        for (long k = 0; k < n; ++k) d[k] = all[i * n + k];
    }
    int* year_of = (int*)R_alloc((size_t)(n > 0 ? n : 1), sizeof(int));
    if (pv_dates(m, year_of, NULL, NULL, n) != n) model_error(m, "");
    if (TYPEOF(known) == INTSXP && XLENGTH(known) == n && memcmp(INTEGER(known), year_of, (size_t)n * sizeof(int)) == 0) {
        SET_VECTOR_ELT(out, 0, known);
    } else {
        SEXP year = PROTECT(Rf_allocVector(INTSXP, n)), yday = PROTECT(Rf_allocVector(INTSXP, n));
        SEXP month = PROTECT(Rf_allocVector(INTSXP, n)), day = PROTECT(Rf_allocVector(INTSXP, n));
        SEXP phase = PROTECT(Rf_allocVector(INTSXP, n));
        protected += 5;
        memcpy(INTEGER(year), year_of, (size_t)n * sizeof(int));
        if (pv_record_dates(m, NULL, INTEGER(month), INTEGER(day), n) != n || pv_ydays(m, INTEGER(yday), n) != n ||
            pv_phases(m, INTEGER(phase), n) != n)
            model_error(m, "");
        for (long k = 0; k < n; ++k) INTEGER(yday)[k] += 1; /* counted from 1, as the met file numbers days */
        SET_VECTOR_ELT(out, 0, year);
        SET_VECTOR_ELT(out, 1, yday);
        SET_VECTOR_ELT(out, 2, month);
        SET_VECTOR_ELT(out, 3, day);
        SET_VECTOR_ELT(out, 6, phase);
    }
    SET_VECTOR_ELT(out, 4, series);
    SET_VECTOR_ELT(out, 5, codes);
    const char* fields[] = {"year", "yday", "month", "day", "values", "codes", "phase"};
    SEXP labels = PROTECT(Rf_allocVector(STRSXP, 7));
    ++protected;
    for (int i = 0; i < 7; ++i) SET_STRING_ELT(labels, i, Rf_mkChar(fields[i]));
    Rf_setAttrib(out, R_NamesSymbol, labels);
    UNPROTECT(protected);
    return out;
}

/* pv_run alone on a model, its outputs selected (the benchmark's bare call:
 * bench/bindings-overhead). */
SEXP pvr_bare_run(SEXP ptr, SEXP outputs)
{
    pv_model* m = model_of(ptr);
    pv_reset(m);
    if (pv_select(m, Rf_translateCharUTF8(STRING_ELT(outputs, 0))) || pv_run(m)) model_error(m, "");
    return R_NilValue;
}

/* The output code table: list(code, name, unit, description). */
SEXP pvr_outputs(void)
{
    const int n = pv_output_count();
    SEXP out = PROTECT(Rf_allocVector(VECSXP, 4));
    SEXP code = PROTECT(Rf_allocVector(INTSXP, n)), name = PROTECT(Rf_allocVector(STRSXP, n));
    SEXP unit = PROTECT(Rf_allocVector(STRSXP, n)), desc = PROTECT(Rf_allocVector(STRSXP, n));
    for (int i = 0; i < n; ++i) {
        const char *nm = "", *u = "", *d = "";
        pv_output_info(i, INTEGER(code) + i, &nm, &u, &d);
        SET_STRING_ELT(name, i, Rf_mkCharCE(nm, CE_UTF8));
        SET_STRING_ELT(unit, i, Rf_mkCharCE(u, CE_UTF8));
        SET_STRING_ELT(desc, i, Rf_mkCharCE(d, CE_UTF8));
    }
    SET_VECTOR_ELT(out, 0, code);
    SET_VECTOR_ELT(out, 1, name);
    SET_VECTOR_ELT(out, 2, unit);
    SET_VECTOR_ELT(out, 3, desc);
    UNPROTECT(5);
    return out;
}

/* The library's version and the file it was loaded from. */
SEXP pvr_library(void)
{
    Dl_info info;
    const char* path = dladdr((void*)&pv_version, &info) && info.dli_fname ? info.dli_fname : "";
    SEXP out = PROTECT(Rf_allocVector(STRSXP, 2));
    SET_STRING_ELT(out, 0, Rf_mkChar(pv_version()));
    SET_STRING_ELT(out, 1, Rf_mkChar(path));
    UNPROTECT(1);
    return out;
}

static const R_CallMethodDef methods[] = {
    {"pvr_open", (DL_FUNC)&pvr_open, 1},
    {"pvr_run", (DL_FUNC)&pvr_run, 5},
    {"pvr_bare_run", (DL_FUNC)&pvr_bare_run, 2},
    {"pvr_outputs", (DL_FUNC)&pvr_outputs, 0},
    {"pvr_library", (DL_FUNC)&pvr_library, 0},
    {NULL, NULL, 0},
};

void R_init_pointvesk(DllInfo* dll)
{
    R_registerRoutines(dll, NULL, methods, NULL, NULL);
    R_useDynamicSymbols(dll, FALSE);
}
