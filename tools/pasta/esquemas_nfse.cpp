// tools/pasta/esquemas_nfse.cpp — where each NFS-e provider's schemas are in the shared data.
#include "tools/pasta/pasta_do_programa.h"

namespace orvo::tools {

namespace {

constexpr EsquemasDeProvedorNFSe kEsquemas[] = {
    // The national standard (1.01 in its form that libxml2 compiles) and its first version.
    {"PadraoNacional", "1.01", "../nfse-nacional/v1.01-libxml2", ""},
    {"PadraoNacional", "1.00", "../nfse-nacional/v1.00", ""},
    // Own APIs look for their schemas in the national standard's folder: ISSNet's national-API DPS
    // (its form that libxml2 compiles) and Betha's DPS message.
    {"PadraoNacional", "1.00", "ISSNet/1.00-API-libxml2", "schema_v101-ISSNet.xsd=schema_v101.xsd"},
    {"PadraoNacional", "1.00", "Betha/1.00-API", "SchemaDPS.xsd=nfse_dps_v01.xsd"},
    // Providers on a plain ABRASF model: the model of their version as "nfse.xsd".
    {"ISSCamacari ISSe Prodata Saatri GovDigital Infisc Coplan", "2.01", "abrasf-2.01", "nfse.xsd=nfse|v2|01.xsd"},
    {"AEG DataSmart Futurize GestaoISS Sudoeste SysISS Virtual Pronim", "2.02", "abrasf-2.02", "nfse.xsd=nfse|v2|02.xsd"},
    {"ADPM DeISS Citta Fisco Isaneto ISSLegal RLZ SSInformatica Saatri SilTecnologia Etherium Infisc", "2.03",
     "abrasf-2.03", "nfse.xsd=nfse_v2-03|2016.xsd"},
    {"Libre PRODAUB Sintese TcheInfo Etherium Betha", "2.04", "abrasf-2.04", "nfse.xsd=nfse_v2-04.xsd"},
    {"Contass geNFe Horus ISSIntel Kalana SilTecnologia", "1.00", "abrasf-1.00", ""},
    // Providers with schemas of their own.
    {"Abaco", "1.00 1.01", "Abaco", ""},
    {"Abaco", "2.04", "Abaco", "nfse.xsd=schema-nfse-v2-04.xsd"},
    {"ABase", "2.01", "ABase", ""},
    {"Adm", "2.01", "Adm", "nfse_v201.xsd=nfse|v2|01.xsd"},
    // Agili's published schema, its one blank-padded type name mended so that it compiles.
    {"Agili", "1.00", "Agili/1.00-corrected", ""},
    {"Asten Centi", "2.02", "@", ""},
    {"Betha", "1.00 2.02", "Betha", ""},
    {"BHISS CIGA DBSeller FISSLex GovBR ISSCuritiba ISSNatal MetropolisWeb Thema Pronim", "1.00", "@", ""},
    {"CTAConsult", "1.00", "CTAConsult", ""},
    // CTA's messages: the revision of DSF's published 1.00 schemas whose header carries "TokenEnvio".
    {"CTA", "1.00", "ISSDSF/vx1", ""},
    {"Desenvolve", "2.03", "Desenvolve", "nfse.xsd=nfsev203.xsd"},
    {"EL ISSNet SmarAPD", "2.04", "@", "nfse.xsd=nfse_v2-04.xsd"},
    // EL's own layout 1.00: its batch's published schema (the older component's "EL").
    {"EL", "1.00", "EL", ""},
    {"Equiplano", "1.00", "Equiplano", ""},
    // Infisc's own layout 1.00: its published schema (the older component's "Infisc").
    {"Infisc", "1.00", "Infisc", ""},
    // Its layout 1.1: the one published schema of 1.1, Parobé's (the older component's "Infisc-v11").
    {"Infisc", "1.1", "Infisc", ""},
    {"eReceita SisPMJP", "2.02", "@", "nfse.xsd=nfse|v2|02.xsd"},
    {"Fiorilli", "2.00 2.01", "Fiorilli", "nfse.xsd=nfse_v201.xsd"},
    {"GeisWeb", "1.00", "GeisWeb", ""},
    // Giss writes the tax-reform groups ("trib", "IBSCBS"): its schemas that carry them. DBSeller's
    // 2.04 messages are Giss's.
    {"Giss DBSeller", "2.04", "Giss/alt-sped-nfse-giss", ""},
    {"GovDigital", "2.00", "GovDigital", ""},
    {"ISSCampinas ISSDSF", "1.00", "ISSDSF", ""},
    {"ISSNet", "1.00", "ISSNet/v1.00-libxml2", ""},
    {"ISSPortoVelho", "2.00", "ISSPortoVelho", "nfse.xsd=nfse_v2.0.xsd"},
    {"ISSRecife", "1.00", "ISSRecife", "nfse.xsd=nfse_recife_v01.xsd"},
    {"ISSRio", "1.00", "ISSRio", "nfse.xsd=nfse_pcrj_v01.xsd"},
    {"ISSSJP", "1.00", "ISSSJP", ""},
    // São Paulo's own layout, its version 1 requests and replies (the older component's "SP").
    {"ISSSaoPaulo", "1.00", "ISSSaoPaulo", ""},
    // Blumenau's NotaBlu: São Paulo's layout in Blumenau's namespace, its version 1 schemas.
    {"NotaBlu", "1.00", "_other/BLUMENAU_SC", ""},
    // Vitória's table entry names version 2.00; its published schema is of the 2.01 layout.
    {"ISSVitoria", "2.00", "ISSVitoria", "nfse.xsd=nfse|v2|01.xsd"},
    {"Lexsom", "1.00", "Lexsom", "nfse.xsd=NFSE.xsd"},
    {"MegaSoft", "2.00", "MegaSoft", ""},
    {"ModernizacaoPublica", "2.02", "ModernizacaoPublica", "nfse_v202.xsd=nfse|v2|02.xsd"},
    {"Pronim SigCorp SmarAPD Tiplan", "2.03", "@", "nfse.xsd=nfse_v2-03.xsd"},
    {"SH3", "2.00", "SH3", "nfse.xsd=nfse_v202.xsd"},
    {"SimplISS", "1.00", "SimplISS", ""},
    {"SimplISS", "2.03", "SimplISS/v2.03", "nfse.xsd=nfse_v2.0.3.xsd"},
    {"Sistemas4R", "2.00", "Sistemas4R", "nfse.xsd=nfsev20.xsd"},
    {"SystemPro", "2.01", "SystemPro", "nfse.xsd=nfse_v2_01.xsd"},
    // Tecnos's own message schemas (its substitution under the name its client gives it).
    {"Tecnos", "2.01", "Tecnos/2.01", "SubstituicaoNFSe.xsd=SubstituirNfseEnvio.xsd"},
    // Tinus's 2.03 schema (with the tax-reform groups) and Tributus's 2.04 one ("id" attributes).
    {"Tinus", "2.03", "Tinus/2.03", "nfse.xsd=WSNFSE203.IBSCBS.Service.Tinus.xsd"},
    {"Tributus", "2.04", "Tributus/2.04", "nfse.xsd=nfse|v2-04.xsd"},
    {"WebISS", "1.00", "WebISS", ""},
    {"WebISS", "2.02", "WebISS", "nfse.xsd=nfse_v2_02.xsd"},
    // ABRASF 2.0x A cities' providers. Actcon looks for its schemas in a folder of the environment.
    {"Actcon", "2.01/Homologacao 2.01/Producao 2.02/Homologacao 2.02/Producao", "Actcon", ""},
    {"EloTech", "2.03", "EloTech", ""},
    // DSF's published 2.03 schema (its messages in no namespace), kept in the ISSDSF folder, and its
    // ABRASF 1.00 schema (São José dos Campos's, in the ABRASF 2.0x namespace, "Id" and the batch's
    // version as DSF's layout writes them).
    {"DSF", "2.03", "ISSDSF/2.03", "nfse.xsd=nfse_v2-03_ima.xsd"},
    {"DSF", "1.00", "ISSDSF/SJCSP", ""},
    // ABRASF 1.00 cities: Tinus validates its 1.00 messages under the name "nfsetinus.xsd".
    {"Tinus", "1.00 1.01", "Tinus", "nfsetinus.xsd=nfsetempuri.xsd"},
    {"Publica", "1.00", "Publica", "nfse.xsd=schema_nfse_v03.xsd"},
    // Tiplan publishes the types of its 1.00 messages (the layout's model refuses its RPS "Id").
    {"Tiplan", "1.00", "Tiplan", "nfse.xsd=Tipos_NFSe_v01.xsd"},
    // No ABRASF 2.00 model was published: providers whose 2.00 messages are the plain layout's take
    // the 2.01 model, the first published, whose requests they fit.
    {"NEAInformatica SiapNet DSF", "2.00", "abrasf-2.01", "nfse.xsd=nfse|v2|01.xsd"},
    // Link3's messages are the plain ABRASF 2.00 ones, under the version its municipalities' table
    // gives ("1.00").
    {"Link3", "1.00", "abrasf-2.01", "nfse.xsd=nfse|v2|01.xsd"},
    // VersaTecnologia: 2.00 on the 2.01 model as above; 2.02 and 2.04 look for their schema in a
    // folder per municipality: the model of the version in the homologation city's folder. A shop
    // of another municipality links the same file as "<IBGE>/nfse_v202.xsd" (or nfse_v204.xsd)
    // under "schemas/VersaTecnologia/2.02" (or 2.04).
    {"VersaTecnologia", "2.00", "abrasf-2.01", "nfse.xsd=nfse|v2|01.xsd"},
    // 2.01's published schema is Uba's (its namespace that municipality's homologation host).
    {"VersaTecnologia", "2.01/3169901", "VersaTecnologia/2.01", ""},
    {"VersaTecnologia", "2.02/2805604", "abrasf-2.02", "nfse_v202.xsd=nfse|v2|02.xsd"},
    {"VersaTecnologia", "2.04/2805703", "abrasf-2.04", "nfse_v204.xsd=nfse_v2-04.xsd"},
    // ISSJoinville looks for its published 2.04 schema in a folder per environment: Joinville
    // publishes it without a target namespace, so the form with the ABRASF 2.0x one its messages
    // are written in.
    {"ISSJoinville", "2.04/Homologacao 2.04/Producao", "ISSJoinville/2.04-corrected", "nfse_v2-04.xsd=nfse_v2_04.xsd"},
    // fintelISS checks its 2.00 messages against its published 2.02 schema, looked for in a folder
    // per municipality: the one of the homologation city. A shop of another municipality links the
    // same file as "<IBGE>/nfseV202.xsd" under "schemas/fintelISS/2.00".
    {"fintelISS", "2.00/2700102", "fintelISS", "nfseV202.xsd=nfse|v2|02.xsd"},
    // Its 2.02 messages: the published 2.02 revision with the IBS/CBS groups, in the same city's folder
    // and in that of the 2.02 homologation city.
    {"fintelISS", "2.02/2700102 2.02/2700508", "fintelISS/2.02-IBSCBS", "nfseV202.xsd=nfse|v2|02.xsd"},
    // fintelISS's 2.04 messages are the plain ABRASF 2.04 ones: the model under fintelISS's name.
    {"fintelISS", "2.04", "abrasf-2.04", "nfseV204.xsd=nfse_v2-04.xsd"},
};

}  // namespace

std::span<const EsquemasDeProvedorNFSe> EsquemasNFSe() { return kEsquemas; }

}  // namespace orvo::tools
