// nfse/providers/conam/nfse_w_conam.cpp — Conam's RPS record and its optional records.
#include "nfse/providers/conam/nfse_w_conam.h"

#include <functional>
#include <vector>

#include "foundation/util_strings.h"
#include "nfse/codes/pais_moeda.h"
#include "nfse/provider/nfse_provider_base.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/format_float.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfse {

using enum TOrvoTipoCampo;

namespace {

// What the taker's document says of the taker: a final consumer ("CONSUMIDOR"), a taker abroad
// ("EXTERIOR") or a regular taker, and the taker elements each kind writes.
struct TomadorConam {
  std::string CpfCnpj, Municipio, UF, CEP, Telefone, InscricaoMunicipal;
};

std::string MunicipioConam(const std::string& ANome) {
  return foundation::SubstituirTextoRapido(rtl::Utf8UpperCase(ANome), "'", " ");
}

// The last eight digits of the phone (all of them when fewer).
std::string TelefoneConam(const std::string& ATelefone) {
  const std::string digitos = foundation::FiltrarDigitos(ATelefone);
  return digitos.size() > 8 ? digitos.substr(digitos.size() - 8) : digitos;
}

TomadorConam TomadorDaNotaConam(const TNFSe& n) {
  const TDadosTomador& t = n.Tomador;
  const std::string doc = rtl::Trim(t.IdentificacaoTomador.CpfCnpj);
  if (doc == "CONSUMIDOR")
    return {doc, MunicipioConam(n.Prestador.Endereco.xMunicipio), n.Prestador.Endereco.UF, "", "", ""};
  if (doc == "EXTERIOR") return {doc, "EXTERIOR", "EX", "", TelefoneConam(t.Contato.Telefone), ""};
  return {foundation::FiltrarDigitos(doc), MunicipioConam(t.Endereco.xMunicipio), t.Endereco.UF,
          foundation::FiltrarDigitos(t.Endereco.CEP), TelefoneConam(t.Contato.Telefone),
          t.IdentificacaoTomador.InscricaoMunicipal};
}

// What the record's elements are written from: the note, its taker's elements and the free texts
// with the provider's line break.
struct ContextoConam {
  const TNFSe& Nota;
  TomadorConam Tomador;
  std::string Discriminacao, Justificativa;
};

// One flat element of the record: its name, kind, size, occurrence, alert description and where
// its value comes from.
struct CampoConam {
  const char* Tag;
  TOrvoTipoCampo Tipo;
  int16_t Min, Max, Ocorrencia;
  const char* Descricao;
  std::function<rtl::Variant(const TNFSe&, const ContextoConam&)> Valor;
};

std::string DataDoRpsConam(rtl::TDateTime AData) {
  return rtl::FormatDateTime("dd/mm/yyyy", AData, rtl::BrazilianFormatSettings());
}

// The record's flat elements up to the taker's registration.
const std::vector<CampoConam>& CamposReg20Conam() {
  using N = const TNFSe&;
  using T = const ContextoConam&;
  static const std::vector<CampoConam> campos = {
      {"TipoNFS", tcStr, 1, 3, 1, "",
       [](N n, T) { return rtl::Variant(n.IdentificacaoRps.Tipo == TTipoRPS::trRPS ? "RPS" : "RPC"); }},
      {"NumRps", tcStr, 1, 9, 1, "Numero do RPS", [](N n, T) { return rtl::Variant(n.IdentificacaoRps.Numero); }},
      {"SerRps", tcStr, 1, 3, 1, "Serie do RPS",
       [](N n, T) { return rtl::Variant(n.IdentificacaoRps.Serie.empty() ? "001" : n.IdentificacaoRps.Serie); }},
      {"DtEmi", tcStr, 1, 10, 1, "", [](N n, T) { return rtl::Variant(DataDoRpsConam(n.DataEmissaoRps)); }},
      {"RetFonte", tcStr, 1, 3, 1, "",
       [](N n, T) {
         const TnfseSituacaoTributaria s = n.Servico.Valores.IssRetido;
         return rtl::Variant(s == TnfseSituacaoTributaria::stNormal ||
                                     s == TnfseSituacaoTributaria::stDevidoForaMunicipioNaoRetido
                                 ? "NAO"
                                 : "SIM");
       }},
      {"CodSrv", tcStr, 1, 5, 1, "", [](N n, T) { return rtl::Variant(n.Servico.ItemListaServico); }},
      {"DiscrSrv", tcStr, 1, 4000, 1, "", [](N, T c) { return rtl::Variant(c.Discriminacao); }},
      {"VlNFS", tcDe2, 1, 16, 1, "", [](N n, T) { return rtl::Variant(n.Servico.Valores.ValorServicos); }},
      {"VlDed", tcDe2, 1, 16, 1, "", [](N n, T) { return rtl::Variant(n.Servico.Valores.ValorDeducoes); }},
      {"DiscrDed", tcStr, 1, 4000, 1, "", [](N, T c) { return rtl::Variant(c.Justificativa); }},
      {"VlBasCalc", tcDe2, 1, 16, 1, "", [](N n, T) { return rtl::Variant(n.Servico.Valores.BaseCalculo); }},
      {"AlqIss", tcDe2, 1, 5, 1, "", [](N n, T) { return rtl::Variant(n.Servico.Valores.Aliquota); }},
      {"VlIss", tcDe2, 1, 16, 1, "", [](N n, T) { return rtl::Variant(n.Servico.Valores.ValorIss); }},
      {"VlIssRet", tcDe2, 1, 16, 1, "", [](N n, T) { return rtl::Variant(n.Servico.Valores.ValorIssRetido); }},
      {"CpfCnpTom", tcStr, 1, 14, 1, "", [](N, T c) { return rtl::Variant(c.Tomador.CpfCnpj); }},
      {"RazSocTom", tcStr, 1, 60, 1, "", [](N n, T) { return rtl::Variant(n.Tomador.RazaoSocial); }},
      {"TipoLogtom", tcStr, 1, 10, 1, "", [](N n, T) { return rtl::Variant(n.Tomador.Endereco.TipoLogradouro); }},
      {"LogTom", tcStr, 1, 60, 1, "", [](N n, T) { return rtl::Variant(n.Tomador.Endereco.Endereco); }},
      {"NumEndTom", tcStr, 1, 10, 1, "", [](N n, T) { return rtl::Variant(n.Tomador.Endereco.Numero); }},
      {"ComplEndTom", tcStr, 1, 60, 1, "", [](N n, T) { return rtl::Variant(n.Tomador.Endereco.Complemento); }},
      {"BairroTom", tcStr, 1, 60, 1, "", [](N n, T) { return rtl::Variant(n.Tomador.Endereco.Bairro); }},
      {"MunTom", tcStr, 1, 60, 1, "", [](N, T c) { return rtl::Variant(c.Tomador.Municipio); }},
      {"SiglaUFTom", tcStr, 2, 2, 1, "", [](N, T c) { return rtl::Variant(c.Tomador.UF); }},
      {"CepTom", tcStr, 1, 8, 1, "", [](N, T c) { return rtl::Variant(c.Tomador.CEP); }},
      {"Telefone", tcStr, 1, 10, 1, "", [](N, T c) { return rtl::Variant(c.Tomador.Telefone); }},
      {"InscricaoMunicipal", tcStr, 1, 20, 1, "", [](N, T c) { return rtl::Variant(c.Tomador.InscricaoMunicipal); }},
  };
  return campos;
}

// The place of service, written only when it is the provider's street.
const std::vector<CampoConam>& CamposLocalPrestacaoConam() {
  using N = const TNFSe&;
  using T = const ContextoConam&;
  static const std::vector<CampoConam> campos = {
      {"TipoLogLocPre", tcStr, 1, 10, 1, "", [](N n, T) { return rtl::Variant(n.Servico.Endereco.TipoLogradouro); }},
      {"LogLocPre", tcStr, 1, 60, 1, "", [](N n, T) { return rtl::Variant(n.Servico.Endereco.Endereco); }},
      {"NumEndLocPre", tcStr, 1, 10, 1, "", [](N n, T) { return rtl::Variant(n.Servico.Endereco.Numero); }},
      {"ComplEndLocPre", tcStr, 1, 60, 1, "", [](N n, T) { return rtl::Variant(n.Servico.Endereco.Complemento); }},
      {"BairroLocPre", tcStr, 1, 60, 1, "", [](N n, T) { return rtl::Variant(n.Servico.Endereco.Bairro); }},
      {"MunLocPre", tcStr, 1, 60, 1, "", [](N n, T) { return rtl::Variant(n.Servico.Endereco.xMunicipio); }},
      {"SiglaUFLocpre", tcStr, 2, 2, 1, "", [](N n, T) { return rtl::Variant(n.Servico.Endereco.UF); }},
      {"CepLocPre", tcStr, 1, 8, 1, "", [](N n, T) { return rtl::Variant(n.Servico.Endereco.CEP); }},
  };
  return campos;
}

std::string SimNaoConam(bool ASim) { return ASim ? "SIM" : "NAO"; }

}  // namespace

void TNFSeW_Conam::AjustarOpcoesGravacao() { TNFSeWClass::AjustarOpcoesGravacao(); }

std::string TNFSeW_Conam::ComQuebraDoProvedor(const std::string& ATexto) {
  if (Opcoes().QuebraLinha.empty()) return ATexto;
  return foundation::SubstituirTextoRapido(ATexto, Opcoes().QuebraLinha, Owner().ConfigGeral().QuebradeLinha);
}

bool TNFSeW_Conam::GerarXml() {
  AjustarOpcoes();
  Opcoes().DecimalChar = U',';
  ListaDeAlertas.Clear();
  Document().Clear();
  TNFSe& n = *NFSe;
  const ContextoConam contexto{n, TomadorDaNotaConam(n), ComQuebraDoProvedor(n.Servico.Discriminacao),
                               ComQuebraDoProvedor(n.Servico.Valores.JustificativaDeducao)};
  TNode raiz = NovoElemento("Reg20Item");
  dfe::TOrvoXmlNode* reg = raiz.get();
  Document().SetRoot(std::move(raiz));
  const auto escrever = [&](const CampoConam& c, const rtl::Variant& valor) {
    reg->AppendChild(GerarCampo(c.Tipo, "#1", c.Tag, c.Min, c.Max, c.Ocorrencia, valor, c.Descricao));
  };
  for (const CampoConam& c : CamposReg20Conam()) escrever(c, c.Valor(n, contexto));
  if (n.LogradouLocalPrestacaoServico == TLogradouroLocalPrestacaoServico::llpPrestador)
    for (const CampoConam& c : CamposLocalPrestacaoConam()) escrever(c, c.Valor(n, contexto));
  reg->AppendChild(GerarCampo(tcStr, "#1", "Email1", 1, 120, 1, n.Tomador.Contato.Email, ""));
  if (n.email.Count() > 0) reg->AppendChild(GerarCampo(tcStr, "#1", "Email2", 1, 120, 1, n.email[0]->emailCC, ""));
  if (n.email.Count() > 1) reg->AppendChild(GerarCampo(tcStr, "#1", "Email3", 1, 120, 1, n.email[1]->emailCC, ""));

  FQtdReg30 = 0;
  FValReg30 = 0;
  FQtdReg40 = 0;
  FQtdReg50 = 0;
  FEnder = nullptr;
  const TValores& v = n.Servico.Valores;
  if (v.AliquotaPis > 0 || v.AliquotaCofins > 0 || v.AliquotaCsll > 0 || v.AliquotaInss > 0 || v.AliquotaIr > 0)
    reg->AppendChild(GravarReg30());
  const TDadosServico& s = n.Servico;
  if (v.DescontoIncondicionado > 0 || !s.InfAdicional.empty() || !s.CodigoCnae.empty() ||
      !s.CodigoAnexoCnae.empty() || !s.CodigoServicoNacional.empty() || !s.CodigoNBS.empty() ||
      n.IBSCBS.tpEnteGov != dfe::TtpEnteGov::tcgNenhum || n.Tomador.Endereco.CodigoPais != 1058)
    reg->AppendChild(GravarReg40());
  if (!n.IBSCBS.dest.xNome.empty() || !n.ConstrucaoCivil.nCei.empty() || !n.IBSCBS.imovel.cCIB.empty())
    reg->AppendChild(GravarReg50());
  reg->AppendChild(GravarReg60RTC());

  n.QtdReg30 = FQtdReg30;
  n.ValReg30 = FValReg30;
  n.QtdReg40 = FQtdReg40;
  n.QtdReg50 = FQtdReg50;
  return true;
}

// ---- Withheld federal taxes ----------------------------------------------------------------------

TNFSeWClass::TNode TNFSeW_Conam::GravarReg30() {
  const TValores& v = NFSe->Servico.Valores;
  TNode no = NovoElemento("Reg30");
  const struct {
    const char* Sigla;
    double Aliquota, Valor;
  } tributos[] = {{"PIS", v.AliquotaPis, v.ValorPis},
                  {"COFINS", v.AliquotaCofins, v.ValorCofins},
                  {"CSLL", v.AliquotaCsll, v.ValorCsll},
                  {"INSS", v.AliquotaInss, v.ValorInss},
                  {"IR", v.AliquotaIr, v.ValorIr}};
  for (const auto& t : tributos) {
    if (t.Aliquota <= 0) continue;
    no->AppendChild(GravarReg30Item(t.Sigla, t.Valor, t.Aliquota));
    ++FQtdReg30;
    FValReg30 += t.Valor;
  }
  return no;
}

TNFSeWClass::TNode TNFSeW_Conam::GravarReg30Item(const std::string& ASigla, double AValor, double AAliquota) {
  const TtribFed& fed = NFSe->Servico.Valores.tribFed;
  const bool pisCofins = ASigla == "PIS" || ASigla == "COFINS";
  TNode no = NovoElemento("Reg30Item");
  no->AppendChild(GerarCampo(tcStr, "#1", "TributoSigla", 1, 6, 1, ASigla, ""));
  if (pisCofins) no->AppendChild(GerarCampo(tcStr, "#1", "TributoCST", 1, 2, 1, CSTParaStr(fed.CST), ""));
  no->AppendChild(GerarCampo(tcStr, "#1", "TributoIdRet", 1, 3, 1,
                             SimNaoConam(fed.tpRetPisCofins != TtpRetPisCofins::trpcNaoRetido), ""));
  double base = 0;
  bool comBase = pisCofins;
  if (pisCofins) base = fed.vBCPisCofins;
  if (ASigla == "INSS") base = fed.vBCPCP;
  if (ASigla == "CSLL") base = fed.vBCCSLL;
  if (ASigla == "IR") base = fed.vBCPIRRF;
  if (!pisCofins) comBase = base > 0;
  if (comBase) no->AppendChild(GerarCampo(tcDe2, "#1", "TributoBaseCalc", 1, 16, 1, base, ""));
  no->AppendChild(GerarCampo(tcDe2, "#1", "TributoAliquota", 1, 5, 1, AAliquota, ""));
  no->AppendChild(GerarCampo(tcDe2, "#1", "TributoValor", 1, 16, 1, AValor, ""));
  return no;
}

// ---- Additional coded fields ---------------------------------------------------------------------

TNFSeWClass::TNode TNFSeW_Conam::GravarReg40() {
  const TNFSe& n = *NFSe;
  const TDadosServico& s = n.Servico;
  TNode no = NovoElemento("Reg40");
  const auto item = [&](bool ACondicao, const char* ASigla, const std::string& AConteudo) {
    if (!ACondicao) return;
    no->AppendChild(GravarReg40Item(ASigla, AConteudo));
    ++FQtdReg40;
  };
  const double desconto = s.Valores.DescontoIncondicionado;
  item(desconto > 0, "DESCINCOND", rtl::FormatFloat("0.00", desconto, rtl::BrazilianFormatSettings()));
  item(!s.InfAdicional.empty(), "DADOSADICIONAIS", s.InfAdicional);
  item(!s.CodigoCnae.empty(), "SRV_CNAE", s.CodigoCnae);
  item(!s.CodigoAnexoCnae.empty(), "SRV_ANEXOSN", s.CodigoAnexoCnae);
  item(!s.CodigoServicoNacional.empty(), "SRV_CTN", s.CodigoServicoNacional);
  item(!s.CodigoNBS.empty(), "SRV_NBS", s.CodigoNBS);
  item(n.IBSCBS.tpEnteGov != dfe::TtpEnteGov::tcgNenhum, "TOM_TPENTGOV", dfe::TpEnteGovParaTexto(n.IBSCBS.tpEnteGov));
  const TEndereco& tom = n.Tomador.Endereco;
  const bool tomadorFora = tom.CodigoPais != 1058;
  item(tomadorFora, "TOMEXT_PAIS", CodigoBacenParaSiglaPais(tom.CodigoPais));
  item(tomadorFora, "TOMEXT_CODPOST", tom.CEP);
  item(tomadorFora, "TOMEXT_CIDADE", tom.xMunicipio);
  item(tomadorFora, "TOMEXT_ESTPROVREG", tom.UF);
  const TEndereco& loc = s.Endereco;
  const bool localFora = loc.CodigoPais != 1058;
  item(localFora, "LOCPREEXT_CODPOST", loc.CEP);
  item(localFora, "LOCPREEXT_CIDADE", loc.xMunicipio);
  item(localFora, "LOCPREEXT_ESTPROVREG", loc.UF);
  return no;
}

TNFSeWClass::TNode TNFSeW_Conam::GravarReg40Item(const std::string& ASigla, const std::string& AConteudo) {
  TNode no = NovoElemento("Reg40Item");
  no->AppendChild(GerarCampo(tcStr, "#1", "SiglaCpoAdc", 1, 6, 1, ASigla, ""));
  no->AppendChild(GerarCampo(tcStr, "#1", "ConteudoCpoAdc", 1, 5, 1, AConteudo, ""));
  return no;
}

// ---- Third-party addresses -----------------------------------------------------------------------

TNFSeWClass::TNode TNFSeW_Conam::GravarReg50() {
  const TNFSe& n = *NFSe;
  TNode no = NovoElemento("Reg50");
  if (!n.IBSCBS.dest.xNome.empty()) no->AppendChild(GravarReg50Item(1, GravarDestinatario()));
  if (!n.ConstrucaoCivil.nCei.empty()) no->AppendChild(GravarReg50Item(2, GravarObra()));
  if (!n.IBSCBS.imovel.cCIB.empty()) no->AppendChild(GravarReg50Item(3, GravarBensImov()));
  return no;
}

TNFSeWClass::TNode TNFSeW_Conam::GravarReg50Item(int ATipo, TNode AParte) {
  TNode no = NovoElemento("Reg50Item");
  no->AppendChild(GerarCampo(tcInt, "#1", "TipoEnd", 1, 1, 1, ATipo, ""));
  no->AppendChild(std::move(AParte));
  no->AppendChild(GravarEndereco());
  ++FQtdReg50;
  return no;
}

TNFSeWClass::TNode TNFSeW_Conam::GravarDestinatario() {
  const TDadosdaPessoa& d = NFSe->IBSCBS.dest;
  std::string tipo, documento;
  if (!d.NIF.empty()) {
    tipo = "E";
  } else {
    documento = foundation::FiltrarLetrasEDigitos(rtl::Trim(d.CNPJCPF));
    if (!documento.empty() && documento.size() <= 11) {
      documento = foundation::CompletarAEsquerda(documento, 11, U'0');
      tipo = "F";
    } else if (documento.size() > 11) {
      documento = documento.size() > 14 ? documento.substr(0, 14) : foundation::CompletarAEsquerda(documento, 14, U'0');
      tipo = "J";
    }
  }
  TNode no = NovoElemento("Destinatario");
  no->AppendChild(GerarCampo(tcStr, "#1", "DestTipPes", 1, 1, 1, tipo, ""));
  if (tipo == "E")
    no->AppendChild(GerarCampo(tcStr, "#1", "DestNIF", 1, 40, 1, d.NIF, ""));
  else if (!documento.empty())
    no->AppendChild(GerarCampo(tcStr, "#1", "DestCpfCnpj", 0, 14, 1, documento, ""));
  else
    no->AppendChild(GerarCampo(tcStr, "#1", "DestNaoNIF", 1, 1, 1, NaoNIFParaStr(d.cNaoNIF), ""));
  no->AppendChild(GerarCampo(tcStr, "#1", "DestNome", 1, 300, 1, d.xNome, ""));
  FEnder = &d.ender;
  return no;
}

TNFSeWClass::TNode TNFSeW_Conam::GravarEndereco() {
  TNode no = NovoElemento("Endereco");
  // A work or property item of a note without a recipient has no address to give.
  if (!FEnder) return no;
  const Tender& e = *FEnder;
  if (!e.endNac.CEP.empty()) {
    no->AppendChild(GerarCampo(tcStr, "#1", "EndCEP", 8, 8, 1, e.endNac.CEP, ""));
  } else {
    no->AppendChild(GerarCampo(tcStr, "#1", "EndExtPais", 2, 2, 1, CodigoBacenParaSiglaPais(e.endExt.cPais), ""));
    no->AppendChild(GerarCampo(tcStr, "#1", "EndExtCodPost", 1, 11, 1, e.endExt.cEndPost, ""));
    no->AppendChild(GerarCampo(tcStr, "#1", "EndExtCidade", 1, 60, 1, e.endExt.xCidade, ""));
    no->AppendChild(GerarCampo(tcStr, "#1", "EndExtEstProvReg", 1, 60, 1, e.endExt.xEstProvReg, ""));
  }
  no->AppendChild(GerarCampo(tcStr, "#1", "EndLog", 1, 255, 1, e.xLgr, ""));
  no->AppendChild(GerarCampo(tcStr, "#1", "EndNum", 1, 60, 1, e.nro, ""));
  no->AppendChild(GerarCampo(tcStr, "#1", "EndCompl", 1, 156, 0, e.xCpl, ""));
  no->AppendChild(GerarCampo(tcStr, "#1", "EndBairro", 1, 60, 1, e.xBairro, ""));
  return no;
}

TNFSeWClass::TNode TNFSeW_Conam::GravarObra() {
  const TDadosConstrucaoCivil& c = NFSe->ConstrucaoCivil;
  TNode no = NovoElemento("Obra");
  no->AppendChild(GerarCampo(tcStr, "#1", "ObraIdLocal", 1, 1, 1, c.LocalConstrucao, ""));
  no->AppendChild(GerarCampo(tcDatVcto, "#1", "ObraDtInicio", 10, 10, 1, rtl::VarFromDateTime(c.DataInicio), ""));
  no->AppendChild(GerarCampo(tcStr, "#1", "ObraIdLocal", 1, 20, 1, c.LocalConstrucao, ""));
  no->AppendChild(GerarCampo(tcStr, "#1", "ObraCEICNO", 1, 30, 1, c.nCei, ""));
  return no;
}

TNFSeWClass::TNode TNFSeW_Conam::GravarBensImov() {
  TNode no = NovoElemento("BensImov");
  no->AppendChild(GerarCampo(tcStr, "#1", "BensImobCIB", 1, 1, 1, NFSe->IBSCBS.imovel.cCIB, ""));
  return no;
}

// ---- IBS/CBS -------------------------------------------------------------------------------------

TNFSeWClass::TNode TNFSeW_Conam::GravarReg60RTC() {
  const TIBSCBSDPS& r = NFSe->IBSCBS;
  TNode no = NovoElemento("Reg60_RTC");
  no->AppendChild(GerarCampo(tcStr, "#1", "Finalidade", 1, 1, 1, finNFSeParaStr(r.finNFSe), ""));
  no->AppendChild(GerarCampo(tcStr, "#1", "IndConsFin", 1, 1, 1, SimNaoConam(r.indFinal == TindFinal::ifSim), ""));
  no->AppendChild(GerarCampo(tcStr, "#1", "IndDest", 1, 1, 1,
                             SimNaoConam(r.indDest == TindDest::idTomadorAdquirenteDestinatarioIguais), ""));
  no->AppendChild(GerarCampo(tcStr, "#1", "IndOpeOne", 1, 1, 1, SimNaoConam(r.IndOpeOne == dfe::TIndicador::tiSim), ""));
  no->AppendChild(GerarCampo(tcStr, "#1", "IndCodOpe", 6, 6, 1, r.cIndOp, ""));
  no->AppendChild(GerarCampo(tcDe2, "#1", "VlReeRepRes", 1, 15, 0, r.vlrReeRepRes, ""));
  no->AppendChild(GravarReg60gIBSCBS());
  no->AppendChild(GravarReg60gTribReg());
  no->AppendChild(GravarReg60gDif());
  return no;
}

TNFSeWClass::TNode TNFSeW_Conam::GravarReg60gIBSCBS() {
  const TgIBSCBS& g = NFSe->IBSCBS.valores.trib.gIBSCBS;
  TNode no = NovoElemento("gIBSCBS");
  no->AppendChild(GerarCampo(tcStr, "#1", "CST", 3, 3, 1, dfe::CSTIBSCBSParaTexto(g.CST), ""));
  no->AppendChild(GerarCampo(tcStr, "#1", "CClassTrib", 6, 6, 1, g.cClassTrib, ""));
  no->AppendChild(GerarCampo(tcStr, "#1", "CCodCredPres", 2, 2, 0, dfe::CCredPresParaTexto(g.cCredPres), ""));
  return no;
}

TNFSeWClass::TNode TNFSeW_Conam::GravarReg60gTribReg() {
  const TgTribRegular& g = NFSe->IBSCBS.valores.trib.gIBSCBS.gTribRegular;
  TNode no = NovoElemento("gTribReg");
  no->AppendChild(GerarCampo(tcStr, "#1", "CST", 3, 3, 1, dfe::CSTIBSCBSParaTexto(g.CSTReg), ""));
  no->AppendChild(GerarCampo(tcStr, "#1", "CClassTrib", 6, 6, 1, g.cClassTribReg, ""));
  return no;
}

TNFSeWClass::TNode TNFSeW_Conam::GravarReg60gDif() {
  const TgDif& g = NFSe->IBSCBS.valores.trib.gIBSCBS.gDif;
  TNode no = NovoElemento("gDif");
  no->AppendChild(GerarCampo(tcDe2, "#1", "PDifUF", 1, 15, 1, g.pDifUF, ""));
  no->AppendChild(GerarCampo(tcDe2, "#1", "PDifMun", 1, 15, 1, g.pDifMun, ""));
  no->AppendChild(GerarCampo(tcDe2, "#1", "PDifCBS", 1, 15, 1, g.pDifCBS, ""));
  return no;
}

}  // namespace orvo::nfse
