// nfse_legacy/mensagens/pnfs_nfse_g.cpp — the message generator's common attributes and blocks,
// and the send-batch, synchronous-send and generate-NFS-e bodies of every provider.
#include "nfse_legacy/mensagens/pnfs_nfse_g.h"

#include <array>
#include <charconv>
#include <utility>

#include "foundation/documents/mascaras.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "foundation/util_xmlhtml.h"
#include "nfse_legacy/municipios/municipios_nfse.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfse_legacy {

using enum dfe::TOrvoTipoCampo;

namespace {

// The version attribute is left out for these providers.
constexpr TConjuntoProvedores kMsgLoteSemVersao{
    proTiplan,   proISSNet, proWebISS,      proGINFES,   proAbaco,      proBetha,   proGovBR,
    proRecife,   proThema,  proRJ,          proFISSLex,  proGoiania,    proIssCuritiba, proNatal,
    proSpeedGov, proPronim, proSalvador,    proDBSeller, proLexsom,     proTinus,   proSJP,
    proAgiliv2,  proMetropolisWeb, progeNFe, proSiapSistemas};
// These spell it "Versao"; the others "versao".
constexpr TConjuntoProvedores kMsgLoteVersaoMaiuscula{proSP, proNotaBlu};
// These carry the namespace declaration of the caller on the batch group.
constexpr TConjuntoProvedores kMsgLoteComNameSpace{proSimplISS, proEL, proSimplISSv2};
// Batch Id "lote" + batch number.
constexpr TConjuntoProvedores kMsgLoteIdMinusculo{
    proIssDSF, proActcon, proSalvador, proTinus, proBethav2, proSIAPNet,
    proBelford, proGiss,  proRLZ,      proSimplISSv2, proSiat, proSmarAPDv1};
// No batch Id attribute, whatever the provider file names.
constexpr TConjuntoProvedores kMsgLoteSemIdentificador{proGovBR, proPronim, proElotech, proSiapSistemas};
// The ISSDSF header serves these.
constexpr TConjuntoProvedores kMsgLoteCabecalhoISSDSF{proIssDSF, proCTA, proSiat};

struct TMsgLoteEntidadeEquiplano {
  int32_t ibge;
  const char* codigo;
};
// The Equiplano entity code of each municipality it serves (the codes Equiplano publishes per
// municipality).
constexpr std::array<TMsgLoteEntidadeEquiplano, 59> kMsgLoteEntidadesEquiplano{{
    {4100806, "350"}, {4102307, "23"}, {4102703, "29"}, {4103453, "57"}, {4104402, "108"}, {4104428, "7"},
    {4104451, "51"}, {4104501, "50"}, {4104659, "141"}, {4106100, "22"}, {4106571, "417"}, {4107009, "189"},
    {4107207, "68"}, {4107546, "131"}, {4107736, "140"}, {4108403, "35"}, {4108452, "492"}, {4109708, "3"},
    {4109807, "332"}, {4110102, "52"}, {4110201, "88"}, {4111258, "79"}, {4111407, "20"}, {4111704, "59"},
    {4112306, "44"}, {4112702, "384"}, {4112900, "41"}, {4113304, "53"}, {4114351, "150"}, {4114906, "750"},
    {4116059, "12"}, {4117057, "76"}, {4117453, "197"}, {4117800, "38"}, {4119103, "355"}, {4119251, "80"},
    {4119608, "104"}, {4119806, "30"}, {4120101, "98"}, {4120150, "132"}, {4120358, "47"}, {4120606, "28"},
    {4120903, "6"}, {4121406, "49"}, {4121901, "17"}, {4122008, "19"}, {4122206, "18"}, {4123501, "54"},
    {4124400, "58"}, {4124806, "48"}, {4125209, "163"}, {4125456, "382"}, {4126207, "113"}, {4126306, "61"},
    {4127106, "260"}, {4127700, "136"}, {4127965, "69"}, {4128534, "94"}, {4128609, "72"},
}};

rtl::Variant MsgLoteValor(rtl::Currency valor) { return rtl::Variant(valor.ToDouble()); }
rtl::Variant MsgLoteData(rtl::TDateTime data) { return rtl::Variant::FromDateTime(data); }

std::string MsgLoteFormatar(std::string_view mascara, rtl::TDateTime data) {
  return rtl::FormatDateTime(mascara, data, rtl::BrazilianFormatSettings());
}

std::string MsgLoteSemCaracteres(std::string texto, std::string_view remover) {
  std::string r;
  r.reserve(texto.size());
  for (const char c : texto) {
    if (remover.find(c) == std::string_view::npos) r.push_back(c);
  }
  return r;
}

std::string MsgLoteAtributo(std::string_view nome, std::string_view valor) {
  std::string r;
  r.append(" ").append(nome).append("=\"").append(valor).append("\"");
  return r;
}

// A batch number as ProTecnos's batch Id counts it: 1 when it is not a whole number.
int64_t MsgLoteNumeroTecnos(const std::string& numero) {
  int64_t valor = 0;
  const char* fim = numero.data() + numero.size();
  const auto [p, erro] = std::from_chars(numero.data(), fim, valor);
  if (numero.empty() || erro != std::errc() || p != fim) return 1;
  return valor;
}

std::string MsgLoteTrocarPrimeiro(std::string texto, std::string_view de, std::string_view para) {
  const size_t p = texto.find(de);
  if (p != std::string::npos) texto.replace(p, de.size(), para);
  return texto;
}

std::string MsgLoteTrocarTodos(std::string texto, std::string_view de, std::string_view para) {
  size_t pos = 0;
  while (!de.empty() && (pos = texto.find(de, pos)) != std::string::npos) {
    texto.replace(pos, de.size(), para);
    pos += para.size();
  }
  return texto;
}

}  // namespace

void TNFSeG::SetCNPJ(std::string_view valor) { FCNPJ = foundation::FiltrarDigitos(valor); }
void TNFSeG::SetCNPJTomador(std::string_view valor) { FCNPJTomador = foundation::FiltrarDigitos(valor); }
void TNFSeG::SetCNPJInter(std::string_view valor) { FCNPJInter = foundation::FiltrarDigitos(valor); }
void TNFSeG::SetCNPJPrefeitura(std::string_view valor) { FCNPJPrefeitura = foundation::FiltrarDigitos(valor); }

// ---- Common attributes and blocks -------------------------------------------------------

void TNFSeG::PrepararAtributos() {
  const rtl::TDateTime agora = rtl::Now();
  const rtl::TFormatSettings& br = rtl::BrazilianFormatSettings();
  const std::string carimbo = MsgLoteSemCaracteres(
      rtl::FormatDateTime(br.ShortDateFormat, agora, br) + "_" + rtl::FormatDateTime(br.LongTimeFormat, agora, br),
      "/:");

  aVersao.clear();
  if (!VersaoDados.empty()) {
    aVersao = MsgLoteAtributo(kMsgLoteVersaoMaiuscula.Contem(Provedor) ? "Versao" : "versao", VersaoDados);
    if ((Provedor == profintelISS && CodMunicipio != 3136702) || kMsgLoteSemVersao.Contem(Provedor)) aVersao.clear();
  }

  aNameSpace = kMsgLoteComNameSpace.Contem(Provedor) ? " " + NameSpaceDad : std::string();

  if (Provedor == proWebISS || Provedor == proWebISSv2) {
    IdLote = "Lote" + FCNPJ + IM + NumeroLote;
  } else if (kMsgLoteIdMinusculo.Contem(Provedor)) {
    IdLote = "lote" + NumeroLote;
  } else if (Provedor == proAbaco) {
    IdLote = CodMunicipio == 1302603 ? "L" + NumeroLote : NumeroLote;
  } else if (Provedor == proSaatri) {
    IdLote = "Lote_" + NumeroLote + "_" + FCNPJ;
  } else if (Provedor == ProTecnos) {
    IdLote = "1" + MsgLoteFormatar("yyyy", agora) + FCNPJ +
             foundation::InteiroComZeros(MsgLoteNumeroTecnos(NumeroLote), 16);
  } else if (Provedor == proEL) {
    const std::string id = std::string(15, '0') + foundation::FiltrarDigitos(NumeroRps) + SerieRps;
    IdLote = id.substr(id.size() - 15);
  } else if (Provedor == proSiam) {
    IdLote = "Lote_" + NumeroLote + "_" + carimbo;
  } else {
    IdLote = NumeroLote;
  }

  aIdentificador = Identificador.empty() || kMsgLoteSemIdentificador.Contem(Provedor)
                       ? std::string()
                       : MsgLoteAtributo(Identificador, IdLote);
  aIdentificadorCanc = Identificador.empty() ? std::string() : MsgLoteAtributo(Identificador, IdCanc);

  if (Provedor == proBetha || Provedor == proBethav2) Prefixo3.clear();
}

std::string TNFSeG::CodigoEntidadeEquiplano() const {
  for (const TMsgLoteEntidadeEquiplano& e : kMsgLoteEntidadesEquiplano) {
    if (e.ibge == CodMunicipio) return e.codigo;
  }
  return {};
}

void TNFSeG::GerarCNPJCPF(const std::string& documento, bool comGrupo, bool grupoCnpj) {
  if (!comGrupo) {
    Gerador.wCampo(tcStr, "#2", "Cnpj", 14, 14, 1, documento);
    return;
  }
  Gerador.wGrupo(grupoCnpj ? "Cnpj" : "CpfCnpj");
  if (documento.size() > 11) {
    Gerador.wCampo(tcStr, "#2", "Cnpj", 14, 18, 1,
                   Provedor == proAdm ? foundation::MascararCNPJouCPF(documento) : documento);
  } else {
    Gerador.wCampo(tcStr, "#2", "Cpf", 11, 11, 1, documento);
  }
  Gerador.wGrupo(grupoCnpj ? "/Cnpj" : "/CpfCnpj");
}

void TNFSeG::GerarCampoSecreto(std::string_view id, std::string_view tag, int16_t min, int16_t max,
                               const std::string& valor, dfe::TOrvoTipoCampo tipo, std::string_view atributo) {
  const int antes = Gerador.ListaDeAlertas.Count();
  Gerador.wCampo(tipo, id, tag, min, max, 1, valor, "", true, atributo);
  const std::string segredo = rtl::Trim(valor);
  if (segredo.empty()) return;
  for (int i = antes; i < Gerador.ListaDeAlertas.Count(); ++i) {
    Gerador.ListaDeAlertas.SetStrings(i, MsgLoteTrocarTodos(Gerador.ListaDeAlertas[i], segredo, "***"));
  }
}

void TNFSeG::GerarAcessoWebFisco(std::string_view atributo) {
  for (const auto& [tag, valor] : {std::pair<const char*, const std::string*>{"usuario", &UserWeb}, {"pass", &SenhaWeb}}) {
    const std::string texto = rtl::Trim(*valor);
    if (texto.empty()) throw rtl::EConvertError("O acesso do WebFisco (" + std::string(tag) + ") não foi informado");
    if (texto.find_first_not_of("0123456789") != std::string::npos)
      throw rtl::EConvertError("O acesso do WebFisco (" + std::string(tag) + ") deve ser um número");
    GerarCampoSecreto("", tag, 1, 6, texto, dfe::TOrvoTipoCampo::tcInt, atributo);
  }
}

void TNFSeG::GerarElementoPronto(std::string_view tag, std::string_view valor) {
  std::string texto;
  texto.append("<").append(Gerador.Prefixo).append(tag).append(">");
  texto.append(foundation::TraduzirEntidadesXml(valor));
  texto.append("</").append(tag).append(">");
  Gerador.wTexto(texto);
}

void TNFSeG::GerarKeyAuth() {
  GerarCampoSecreto("#4", "Key", 6, 80, Key);
  GerarCampoSecreto("#5", "Auth", 6, 50, Auth);
  Gerador.wCampo(tcStr, "#6", "RequestId", 6, 50, 1, RequestId);
}

void TNFSeG::GerarCabecalhoISSDSF() {
  Gerador.Prefixo.clear();
  Gerador.wGrupo("Cabecalho");
  if (Provedor == proCTA) GerarCampoSecreto("#1", "TokenEnvio", 32, 32, ChaveAcessoPrefeitura);
  Gerador.wCampo(tcStr, "#1", "CodCidade", 4, 4, 1, CodigoIBGEParaTOMNFSe(CodMunicipio));
  Gerador.wCampo(tcStr, "#1", "CPFCNPJRemetente", 11, 14, 1, FCNPJ);
}

void TNFSeG::GerarCabecalhoSP() {
  Gerador.wGrupo("Cabecalho" + aVersao + " xmlns=\"\"");
  Gerador.wGrupo("CPFCNPJRemetente");
  Gerador.wCampoCNPJCPF("", "", FCNPJ, true, true);
  Gerador.wGrupo("/CPFCNPJRemetente");
}

void TNFSeG::GerarCredenciaisSigep() {
  Gerador.Prefixo = Prefixo4;
  Gerador.wGrupo("credenciais");
  GerarCampoSecreto("#01", "usuario", 1, 15, UserWeb);
  GerarCampoSecreto("#02", "senha", 1, 5, SenhaWeb);
  GerarCampoSecreto("#03", "chavePrivada", 1, 1, ChaveAcessoPrefeitura);
  Gerador.wGrupo("/credenciais");
}

void TNFSeG::GerarListaRps() {
  Gerador.wTexto("<" + Prefixo4 + "ListaRps>");
  Gerador.wTexto(Notas);  // appended in place: a batch of RPS is large
  Gerador.wTexto("</" + Prefixo4 + "ListaRps>");
}

std::string TNFSeG::Concluir(const TConjuntoProvedores& semMensagem) {
  std::string resultado = Gerador.ArquivoFormatoXML;
  PossuiAlertas = Gerador.ListaDeAlertas.Count() > 0;
  if (semMensagem.Contem(Provedor)) resultado.clear();
  return resultado;
}

// ---- Send batch ------------------------------------------------------------------------

void TNFSeG::GerarLoteISSDSF() {
  GerarCabecalhoISSDSF();
  Gerador.wCampo(tcStr, "#1", "RazaoSocialRemetente", 1, 14, 1, RazaoSocial);
  Gerador.wCampo(tcStr, "#1", "transacao", 1, 14, 1, Transacao ? "true" : "false");
  Gerador.wCampo(tcDat, "#1", "dtInicio", 1, 10, 1, MsgLoteData(DataInicial));
  Gerador.wCampo(tcDat, "#1", "dtFim", 1, 10, 1, MsgLoteData(DataFinal));
  Gerador.wCampo(tcInt, "#1", "QtdRPS", 1, 14, 1, QtdeNotas);
  Gerador.wCampo(tcDe2, "#1", "ValorTotalServicos", 1, 14, 1, MsgLoteValor(ValorTotalServicos));
  Gerador.wCampo(tcDe2, "#1", "ValorTotalDeducoes", 1, 14, 1, MsgLoteValor(ValorTotalDeducoes));
  Gerador.wCampo(tcStr, "#1", "Versao", 1, 5, 1, VersaoXML);
  Gerador.wCampo(tcStr, "#1", "MetodoEnvio", 1, 2, 1, "WS");
  Gerador.wGrupo("/Cabecalho");
  Gerador.wTexto("<Lote" + aIdentificador + ">" + Notas + "</Lote>");
}

void TNFSeG::GerarLoteEquiplano() {
  Gerador.Prefixo.clear();
  Gerador.wGrupo("lote");
  Gerador.wCampo(tcStr, "#1", "nrLote", 1, 15, 1, NumeroLote);
  Gerador.wCampo(tcInt, "#1", "qtRps", 1, 14, 1, QtdeNotas);
  Gerador.wCampo(tcStr, "#1", "nrVersaoXml", 1, 5, 1, VersaoXML);
  Gerador.wGrupo("prestador");
  Gerador.wCampo(tcStr, "#1", "nrCnpj", 14, 14, 1, FCNPJ);
  Gerador.wCampo(tcStr, "#1", "nrInscricaoMunicipal", 1, 15, 1, IM);
  Gerador.wCampo(tcStr, "#1", "isOptanteSimplesNacional", 1, 14, 1, SimNaoNFSeParaTexto(OptanteSimples));
  Gerador.wCampo(tcStr, "#1", "idEntidade", 1, 3, 1, CodigoEntidadeEquiplano());
  Gerador.wGrupo("/prestador");
  Gerador.wTexto("<listaRps>" + Notas + "</listaRps>");
  Gerador.wGrupo("/lote");
}

void TNFSeG::GerarLoteAgili() {
  if (VersaoNFSe == ve100) Gerador.wCampo(tcStr, "#1", "UnidadeGestora", 14, 14, 1, FCNPJPrefeitura);
  Gerador.Prefixo = Prefixo3;
  Gerador.wGrupo("LoteRps");
  Gerador.Prefixo = Prefixo4;
  Gerador.wCampo(tcStr, "#1", "NumeroLote", 1, 15, 1, NumeroLote);
  if (VersaoNFSe == ve100) {
    Gerador.wGrupo("IdentificacaoPrestador");
    GerarCampoSecreto("", "ChaveDigital", 1, 32, ChaveAcessoPrefeitura);
  }
  GerarCNPJCPF(FCNPJ, true, false);
  Gerador.wCampo(tcStr, "#3", "InscricaoMunicipal", 1, 15, 1, IM);
  if (VersaoNFSe == ve100) Gerador.wGrupo("/IdentificacaoPrestador");
  Gerador.wCampo(tcInt, "#4", "QuantidadeRps", 1, 2, 1, QtdeNotas);
  GerarListaRps();
  Gerador.Prefixo = Prefixo3;
  Gerador.wGrupo("/LoteRps");
  if (VersaoNFSe == ve100) Gerador.wCampo(tcStr, "#5", "Versao", 4, 4, 1, "1.00");
}

void TNFSeG::GerarLoteEL() {
  Gerador.Prefixo.clear();
  Gerador.wGrupo("LoteRps" + aNameSpace);
  Gerador.wCampo(tcStr, "#1", "Id", 13, 32, 1, IdLote);
  Gerador.wCampo(tcStr, "#1", "NumeroLote", 1, 14, 1, NumeroLote);
  Gerador.wCampo(tcInt, "#1", "QuantidadeRps", 1, 2, 1, QtdeNotas);
  Gerador.wGrupo("IdentificacaoPrestador");
  Gerador.wCampo(tcStr, "#1", "CpfCnpj", 11, 14, 1, FCNPJ);
  Gerador.wCampo(tcStr, "#1", "IndicacaoCpfCnpj", 1, 1, 1, FCNPJ.size() == 14 ? "2" : "1");
  Gerador.wCampo(tcStr, "#1", "InscricaoMunicipal", 1, 15, 1, IM);
  Gerador.wGrupo("/IdentificacaoPrestador");
  Gerador.wTexto("<ListaRps>" + Notas + "</ListaRps>");
  Gerador.wGrupo("/LoteRps");
}

void TNFSeG::GerarLoteInfisc() {
  Gerador.Prefixo = Prefixo3;
  Gerador.wGrupo("envioLote versao=\"1.0\"");
  Gerador.wCampo(tcStr, "", "CNPJ", 1, 14, 1, FCNPJ);
  Gerador.wCampo(tcStr, "", "dhTrans", 1, 19, 1, MsgLoteFormatar("yyyy-mm-dd hh:nn:ss", rtl::Now()));
  Gerador.wTexto(Notas);
  Gerador.wGrupo("/envioLote");
}

void TNFSeG::GerarLoteNFSeBrasil() {
  Gerador.Prefixo = Prefixo3;
  Gerador.wGrupo("LoteRps" + MsgLoteAtributo("codMunicipio", std::to_string(CodMunicipio)) + aVersao +
                 aIdentificador);
  Gerador.Prefixo = Prefixo4;
  Gerador.wCampo(tcStr, "#1", "NumeroLote", 1, 15, 1, NumeroLote);
  Gerador.wCampo(tcStr, "#2", "Cnpj", 14, 14, 1, FCNPJ);
  Gerador.wCampo(tcStr, "#3", "InscricaoMunicipal", 1, 15, 1, IM);
  Gerador.wCampo(tcInt, "#4", "QuantidadeRps", 1, 2, 1, QtdeNotas);
  GerarListaRps();
  Gerador.Prefixo = Prefixo3;
  Gerador.wGrupo("/LoteRps");
}

void TNFSeG::GerarLoteCONAM() {
  Gerador.Opcoes.DecimalChar = U',';
  Gerador.Prefixo.clear();
  Gerador.wGrupo("Sdt_processarpsin xmlns=\"NFe\"");
  Gerador.wGrupo("Login");
  // The user and password go into the body escaped, so a "&" or "<" in them can neither break
  // the message nor add elements; they are written as ready-made text so that they never enter
  // the path of open groups that the alert lines show.
  GerarElementoPronto("CodigoUsuario", UserWeb);
  GerarElementoPronto("CodigoContribuinte", SenhaWeb);
  Gerador.wGrupo("/Login");
  Gerador.wGrupo("SDTRPS");
  Gerador.wCampo(tcStr, "", "Ano", 1, 4, 0, MsgLoteFormatar("yyyy", DataInicial));
  Gerador.wCampo(tcStr, "", "Mes", 1, 2, 0, MsgLoteFormatar("mm", DataInicial));
  Gerador.wCampo(tcStr, "", "CPFCNPJ", 1, 14, 0, FCNPJ);
  Gerador.wCampo(tcStr, "", "DTIni", 1, 10, 0, MsgLoteFormatar("dd/mm/yyyy", DataInicial));
  Gerador.wCampo(tcStr, "", "DTFin", 1, 10, 0, MsgLoteFormatar("dd/mm/yyyy", DataFinal));
  if (OptanteSimples == snSim) {
    Gerador.wCampo(tcInt, "", "TipoTrib", 1, 1, 0, 4);
    Gerador.wCampo(tcStr, "", "DtAdeSN", 1, 10, 0, MsgLoteFormatar("dd/mm/yyyy", DataOptanteSimples));
    Gerador.wCampo(tcDe2, "", "AlqIssSN_IP", 1, 6, 0, MsgLoteValor(AliquotaSN));
  } else {
    int tipo = 0;
    switch (ExigibilidadeISS) {
      case exiExigivel: tipo = 1; break;
      case exiNaoIncidencia: case exiIsencao: case exiImunidade: tipo = 2; break;
      case exiSuspensaDecisaoJudicial: case exiSuspensaProcessoAdministrativo: tipo = 3; break;
      case exiExportacao: tipo = 5; break;
      case exiISSFixo: break;  // fixed ISS has no taxation type
    }
    if (tipo != 0) Gerador.wCampo(tcInt, "", "TipoTrib", 1, 1, 0, tipo);
  }
  Gerador.wCampo(tcStr, "", "Versao", 1, 4, 0, "2.00");
  Gerador.wGrupo("Reg20");
  Gerador.wTexto(Notas);
  Gerador.wGrupo("/Reg20");
  Gerador.wGrupo("Reg90");
  Gerador.wCampo(tcStr, "", "QtdRegNormal", 1, 5, 1, std::to_string(QtdeNotas));
  // The totals are written even when zero: as required fields, since a number is never empty
  // for them (the generator counts a zero as empty for every optional occurrence).
  Gerador.wCampo(tcDe2, "", "ValorNFS", 1, 16, 1, MsgLoteValor(ValorTotalServicos));
  Gerador.wCampo(tcDe2, "", "ValorISS", 1, 16, 1, MsgLoteValor(ValorIss));
  Gerador.wCampo(tcDe2, "", "ValorDed", 1, 16, 1, MsgLoteValor(ValorTotalDeducoes));
  Gerador.wCampo(tcDe2, "", "ValorIssRetTom", 1, 16, 1, MsgLoteValor(ValorIssRetido));
  Gerador.wCampo(tcDe2, "", "ValorTributos", 1, 16, 1, MsgLoteValor(ValorTotalTributos));
  Gerador.wCampo(tcStr, "", "QtdReg30", 1, 5, 1, std::to_string(QtdTributos));
  Gerador.wGrupo("/Reg90");
  Gerador.wGrupo("/SDTRPS");
  Gerador.wGrupo("/Sdt_processarpsin");
}

void TNFSeG::GerarLoteGoverna() {
  Gerador.Prefixo = Prefixo4;
  Gerador.wGrupo("LoteRps");
  Gerador.Prefixo = Prefixo3;
  Gerador.wCampo(tcStr, "", "CodCadBic", 1, 15, 1, IM);
  Gerador.wCampo(tcStr, "", "VrsArq", 1, 1, 1, CodMunicipio == 3104007 ? "4" : "1");
  GerarCampoSecreto("", "ChvAcs", 30, 30, ChaveAcessoPrefeitura);
  Gerador.wTexto(Notas);
  Gerador.Prefixo = Prefixo4;
  Gerador.wGrupo("/LoteRps");
}

void TNFSeG::GerarLoteSP() {
  Gerador.Opcoes.SuprimirDecimais = true;
  GerarCabecalhoSP();
  Gerador.wCampo(tcStr, "#1", "transacao", 1, 5, 0, Transacao ? "true" : "false");
  Gerador.wCampo(tcDat, "#1", "dtInicio", 1, 10, 1, MsgLoteData(DataInicial));
  Gerador.wCampo(tcDat, "#1", "dtFim", 1, 10, 1, MsgLoteData(DataFinal));
  Gerador.wCampo(tcInt, "#1", "QtdRPS", 1, 14, 1, QtdeNotas);
  Gerador.wCampo(tcDe2, "#1", "ValorTotalServicos", 1, 15, 1, MsgLoteValor(ValorTotalServicos));
  Gerador.wCampo(tcDe2, "#1", "ValorTotalDeducoes", 1, 15, 1, MsgLoteValor(ValorTotalDeducoes));
  Gerador.wGrupo("/Cabecalho");
  Gerador.wTexto(Notas);
  Gerador.Opcoes.SuprimirDecimais = false;
}

void TNFSeG::GerarLotePrestadorEmGrupo(bool comNameSpace, int16_t ocorrenciaIM) {
  Gerador.Prefixo = Prefixo3;
  Gerador.wGrupo(comNameSpace ? "LoteRps" + aIdentificador + aVersao + aNameSpace
                              : "LoteRps" + aVersao + aIdentificador);
  Gerador.Prefixo = Prefixo4;
  Gerador.wCampo(tcStr, "#1", "NumeroLote", 1, 15, 1, NumeroLote);
  Gerador.wGrupo("Prestador");
  GerarCNPJCPF(FCNPJ, true, false);
  Gerador.wCampo(tcStr, "#3", "InscricaoMunicipal", 1, 15, ocorrenciaIM, IM);
  Gerador.wGrupo("/Prestador");
  Gerador.wCampo(tcInt, "#4", "QuantidadeRps", 1, 2, 1, QtdeNotas);
  GerarListaRps();
  Gerador.Prefixo = Prefixo3;
  Gerador.wGrupo("/LoteRps");
}

void TNFSeG::GerarLoteAssessorPublico() {
  const rtl::TDateTime agora = rtl::Now();
  const std::string documento = "<NFSE><IDENTIFICACAO><MESCOMP>" + MsgLoteFormatar("mm", agora) +
                                "</MESCOMP><ANOCOMP>" + MsgLoteFormatar("yyyy", agora) + "</ANOCOMP><INSCRICAO>" +
                                foundation::TraduzirEntidadesXml(IM) + "</INSCRICAO><VERSAO>" +
                                foundation::TraduzirEntidadesXml(VersaoXML) + "</VERSAO></IDENTIFICACAO><NOTAS>" +
                                Notas + "</NOTAS></NFSE>";
  Gerador.wGrupo("Nfse.Execute xmlns=\"nfse\"");
  Gerador.wCampo(tcStr, "", "Operacao", 1, 1, 1, "1");
  GerarCampoSecreto("", "Usuario", 1, 1, UserWeb);
  GerarCampoSecreto("", "Senha", 1, 1, SenhaWeb);
  Gerador.wCampo(tcStr, "", "Webxml", 1, 1, 1, documento);
  Gerador.wGrupo("/Nfse.Execute");
}

void TNFSeG::GerarLoteGeisWeb() {
  Gerador.wCampo(tcStr, "#1", "CnpjCpf", 1, 15, 1, FCNPJ);
  Gerador.wCampo(tcStr, "#1", "NumeroLote", 1, 15, 1, NumeroLote);
  Gerador.wTexto(Notas);
}

void TNFSeG::GerarIdentificacaoRequerenteElotech() {
  Gerador.Prefixo = Prefixo4;
  Gerador.wGrupo("IdentificacaoRequerente");
  GerarCNPJCPF(FCNPJ, true, false);
  Gerador.wCampo(tcStr, "#01", "InscricaoMunicipal", 1, 15, 1, IM);
  GerarCampoSecreto("#02", "Senha", 1, 5, SenhaWeb);
  Gerador.wCampo(tcStr, "#03", "Homologa", 1, 1, 5, Transacao ? "true" : "false");
  Gerador.wGrupo("/IdentificacaoRequerente");
}

void TNFSeG::GerarLoteAbrasf() {
  if (Provedor == proSigep) GerarCredenciaisSigep();
  if (Provedor == proElotech) GerarIdentificacaoRequerenteElotech();
  Gerador.Prefixo = Prefixo3;
  if (Provedor == proCoplan || Provedor == proSIAPNet) {
    Gerador.wGrupo("LoteRps" + aVersao + aIdentificador);
  } else {
    Gerador.wGrupo("LoteRps" + aIdentificador + aVersao + aNameSpace);
  }
  Gerador.Prefixo = Prefixo4;
  Gerador.wCampo(tcStr, "#1", "NumeroLote", 1, 15, 1, NumeroLote);
  GerarCNPJCPF(FCNPJ, VersaoNFSe != ve100 || Provedor == proISSNet, Provedor == proSiapSistemas);
  if (!(Provedor == proBetha && IM.empty())) Gerador.wCampo(tcStr, "#3", "InscricaoMunicipal", 1, 15, 1, IM);
  if (Provedor == proAdm) {
    GerarKeyAuth();
    Gerador.wCampo(tcInt, "#7", "QuantidadeRps", 1, 2, 1, QtdeNotas);
    Gerador.wCampo(tcInt, "#5", "Resposta", 1, 1, 1, Resposta);
  } else {
    Gerador.wCampo(tcInt, "#4", "QuantidadeRps", 1, 2, 1, QtdeNotas);
  }
  GerarListaRps();
  Gerador.Prefixo = Prefixo3;
  Gerador.wGrupo("/LoteRps");
}

void TNFSeG::GerarCorpoEnviarLote() {
  switch (Provedor) {
    case proIssDSF: case proCTA: case proSiat: GerarLoteISSDSF(); break;
    case proEquiplano: GerarLoteEquiplano(); break;
    case proAgili: case proAgiliv2: GerarLoteAgili(); break;
    case proEL: GerarLoteEL(); break;
    case proInfisc: case proInfiscv11: GerarLoteInfisc(); break;
    case proNFSeBrasil: GerarLoteNFSeBrasil(); break;
    case proCONAM: GerarLoteCONAM(); break;
    case proGoverna: GerarLoteGoverna(); break;
    case proSP: case proNotaBlu: GerarLoteSP(); break;
    case proSMARAPD: case proIPM: case proGiap: Gerador.wTexto(Notas); break;
    case proSmarAPDABRASF: case proActconv204: case proELv2: case proGiss: case proTcheInfov2:
      GerarLotePrestadorEmGrupo(true, 1);
      break;
    case proISSJoinville: case proAbacov2: GerarLotePrestadorEmGrupo(false, 0); break;
    case proAssessorPublico: GerarLoteAssessorPublico(); break;
    case proGeisWeb: GerarLoteGeisWeb(); break;
    default: GerarLoteAbrasf(); break;
  }
}

std::string TNFSeG::Gera_DadosMsgEnviarLote() {
  PrepararAtributos();
  Gerador.ArquivoFormatoXML.clear();
  GerarCorpoEnviarLote();
  return Concluir(mensagens::kSemEnviarLote);
}

std::string TNFSeG::Gera_DadosMsgEnviarSincrono() {
  // The synchronous message is the batch message: same attributes, same body.
  std::string corpo = Gera_DadosMsgEnviarLote();
  PossuiAlertas = Gerador.ListaDeAlertas.Count() > 0;
  if (mensagens::kSemEnviarSincrono.Contem(Provedor)) corpo.clear();
  return corpo;
}

// ---- Generate NFS-e --------------------------------------------------------------------

std::string TNFSeG::Gera_DadosMsgGerarNFSe() {
  PrepararAtributos();
  Gerador.ArquivoFormatoXML.clear();
  switch (Provedor) {
    case proWebISS: case proBHISS:
      Gerador.Prefixo = Prefixo3;
      Gerador.wGrupo("LoteRps" + aIdentificador + aVersao);
      Gerador.Prefixo = Prefixo4;
      Gerador.wCampo(tcStr, "#1", "NumeroLote", 1, 15, 1, NumeroLote);
      Gerador.wCampo(tcStr, "#2", "Cnpj", 14, 14, 1, FCNPJ);
      Gerador.wCampo(tcStr, "#3", "InscricaoMunicipal", 1, 15, 1, IM);
      Gerador.wCampo(tcInt, "#4", "QuantidadeRps", 1, 2, 1, QtdeNotas);
      GerarListaRps();
      Gerador.Prefixo = Prefixo3;
      Gerador.wGrupo("/LoteRps");
      break;
    case proIssDSF: case proEquiplano: case proEL: case proInfisc: case proInfiscv11: case proSiat: break;
    case proAgili:
      Gerador.wCampo(tcStr, "", "UnidadeGestora", 14, 14, 1, FCNPJPrefeitura);
      Gerador.wTexto(Notas);
      break;
    case proSP: case proNotaBlu:
      GerarCabecalhoSP();
      Gerador.wGrupo("/Cabecalho");
      Gerador.wTexto(Notas);
      break;
    case proSigep:
      GerarCredenciaisSigep();
      Gerador.wTexto(Notas);
      break;
    case proSiapSistemas:
      Notas = MsgLoteTrocarPrimeiro(std::move(Notas), "<Rps><InfDeclaracao", "<LoteRps><InfDeclaracao");
      Notas = MsgLoteTrocarPrimeiro(std::move(Notas), "Servico></Rps>", "Servico></LoteRps>");
      Gerador.wTexto(Notas);
      break;
    default: Gerador.wTexto(Notas); break;
  }
  return Concluir(mensagens::kSemGerarNFSe);
}

}  // namespace orvo::nfse_legacy
