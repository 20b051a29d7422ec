// nfse/national/nfse_r_padrao_nacional_ini.cpp — reading the INI form of a note in the keys of the
// national standard: the DPS form, and the NFS-e form ("TipoXML" "NFSE") with the issuer and the
// values the national environment computed. The sections are tables of keys of the INI form
// (nfse/internal/nfse_ini_secoes.h); the ones the national form reads as the other layouts do are
// those layouts' tables.
#include "dfe/xml/campos_da_leitura.h"
#include "foundation/util_datetime.h"
#include "foundation/util_filesio.h"
#include "nfse/internal/nfse_ini_secoes.h"
#include "nfse/national/nfse_r_padrao_nacional.h"
#include "platform/rtl/ini_form_lookup.h"

namespace orvo::nfse {

using namespace ini;

namespace {

using P = IOrvoNFSeXProvider;

constexpr Lista kDocumentosDeducoes{"DocumentosDeducoes", 3};
constexpr Lista kDocumentosDeducoesFornecedor{"DocumentosDeducoesFornecedor", 3};

// A row read by its own rule.
Campo Lido(std::string_view chave, std::function<void(const std::string*)> ler) {
  Campo c;
  c.chaves = {chave};
  c.lado = Lado::Leitura;
  c.ler = std::move(ler);
  return c;
}

// The rows of a table the other layouts only write, read by the national form.
Campos Lidos(Campos campos) {
  for (Campo& c : campos) c.lado = Lado::Leitura;
  return campos;
}

// A date whose missing key gives the current date and time.
Campo DataOuAgora(std::string_view chave, rtl::TDateTime& p) {
  return Lido(chave, [&p](const std::string* v) { p = v != nullptr ? LerDataFlexivel(v) : rtl::Now(); });
}

// "CNPJCPF", the older "CNPJ" standing in when it is missing.
Campo Documento(std::string& p) { return ComAlternativas(Texto("CNPJCPF", p), {"CNPJ"}); }

// The address keys of a construction site or an event (no municipality code, no country).
void AdicionarEnderecoSimples(Campos& campos, TEndereco& e) {
  campos.push_back(Texto("CEP", e.CEP));
  campos.push_back(Texto("xMunicipio", e.xMunicipio));
  campos.push_back(Texto("UF", e.UF));
  campos.push_back(Texto("Logradouro", e.Endereco));
  campos.push_back(Texto("Numero", e.Numero));
  campos.push_back(Texto("Complemento", e.Complemento));
  campos.push_back(Texto("Bairro", e.Bairro));
}

// ---- Sections of the national form -------------------------------------------------------

Campos NacionalIdentificacaoNFSe(TNFSe& n, IOrvoNFSeXProvider& p) {
  return Lidos(SelecionarCampos(CamposIdentificacaoNFSe(n, p),
                                {"Id", "xLocEmi", "xLocPrestacao", "nNFSe", "cLocIncid", "xLocIncid", "xTribNac",
                                 "xTribMun", "xNBS", "verAplic", "ambGer", "tpEmis", "procEmi", "cStat", "dhProc",
                                 "nDFSe"}));
}

Campos NacionalIdentificacaoRps(TNFSe& n) {
  // "DataEmissao", or "DataEmissaoRPS" when that is empty, into both dates when there is one.
  auto emissao = std::make_shared<std::string>();
  return {
      Texto("Numero", n.IdentificacaoRps.Numero, Lado::Leitura, "0"),
      Texto("Serie", n.IdentificacaoRps.Serie, Lado::Leitura, "0"),
      Lido("DataEmissao", [emissao](const std::string* v) { *emissao = v ? *v : std::string(); }),
      Lido("DataEmissaoRPS",
           [emissao, &n](const std::string* v) {
             const std::string texto = !emissao->empty() ? *emissao : (v ? *v : std::string());
             if (texto.empty()) return;
             n.DataEmissao = n.DataEmissaoRps = LerDataFlexivel(&texto);
             // The offset the date-time carries is kept for the declaration written from it.
             n.DataEmissaoRpsFuso =
                 foundation::TemFusoHorario(texto) ? foundation::FusoHorarioDoTexto(texto) : std::string();
           }),
      Lido("Competencia",
           [&n](const std::string* v) {
             if (v && !v->empty()) n.Competencia = LerDataFlexivel(v);
           }),
      Texto("verAplic", n.verAplic, Lado::Leitura, "OrvoNFSeX-1.00"),
      Codigo("tpEmit", n.tpEmit, tpEmitParaStr, StrParatpEmit, "1"),
      Texto("cLocEmi", n.cLocEmi),
      CodigoEstrito("cMotivoEmisTI", n.cMotivoEmisTI, cMotivoEmisTIParaStr, StrParacMotivoEmisTI),
  };
}

Campos NacionalSubstituicao(TNFSe& n) { return Lidos(CamposNFSeSubstituicao(n)); }

Campos NacionalEmitente(TNFSe& n, const TNFSeR_PadraoNacional& leitor,
                        bool (TNFSeR_PadraoNacional::*buscar)(int, std::string&, std::string&) const) {
  TDadosPessoa& e = n.infNFSe.emit;
  Campos campos{
      Documento(e.Identificacao.CpfCnpj),
      // The municipality's name comes from the municipality table: a code that is no whole
      // number, or one of no municipality the table knows, stops the reading naming it, never
      // an issuer of no municipality in its place. A blank key names none.
      Lido("CodigoMunicipio",
           [&e, &leitor, buscar](const std::string* v) {
             e.Endereco.CodigoMunicipio = v ? *v : std::string();
             e.Endereco.xMunicipio.clear();
             if (v == nullptr || EmBranco(*v)) return;
             const std::optional<int64_t> codigo = dfe::InteiroEstritoDoTexto(*v);
             if (!codigo) throw ValorIlegivel("não é um número inteiro");
             std::string uf;
             if (!(leitor.*buscar)(static_cast<int>(*codigo), uf, e.Endereco.xMunicipio))
               throw ValorIlegivel("não é um código da tabela");
           }),
  };
  for (Campo& c : Lidos(SelecionarCampos(CamposEmitente(n), {"InscricaoMunicipal", "RazaoSocial", "NomeFantasia",
                                                              "Logradouro", "Numero", "Complemento", "Bairro", "CEP",
                                                              "UF", "Telefone", "Email"}))) {
    campos.push_back(std::move(c));
  }
  return campos;
}

Campos NacionalValoresNFSe(TNFSe& n) {
  TValoresNfse& v = n.infNFSe.valores;
  Campos campos = Lidos(SelecionarCampos(CamposValoresNFSe(n), {"vCalcDR", "vCalcBM", "vBC", "pAliqAplic", "vISSQN",
                                                                 "vTotalRet", "vLiq", "xOutInf"}));
  // A benefit type given is kept as text and as the municipal taxation's type.
  campos.push_back(Lido("tpBM", [&n, &v](const std::string* t) {
    if (t == nullptr || EmBranco(*t)) return;
    v.tpBM = *t;
    bool ok = false;
    n.Servico.Valores.tribMun.tpBM = StrParatpBM(ok, *t);
  }));
  return campos;
}

// The keys the national form shares with the provider's section of the other layouts, then its
// own: "CNPJCPF" over "CNPJ", and "RegimeEspTrib" over "Regime" in the provider's codes.
Campos NacionalPrestador(TNFSe& n, IOrvoNFSeXProvider& p) {
  TIdentificacao& id = n.Prestador.IdentificacaoPrestador;
  auto regime = std::make_shared<std::string>("0");
  Campos campos{Documento(id.CpfCnpj)};
  for (Campo& c : SelecionarCampos(CamposPrestador(n, p), {"InscricaoMunicipal", "NIF", "cNaoNIF", "CAEPF", "RazaoSocial",
                                                          "CodigoMunicipio", "CEP", "CodigoPais", "xMunicipio", "UF",
                                                          "Logradouro", "Numero", "Complemento", "Bairro", "Telefone",
                                                          "Email", "opSimpNac", "RegimeApuracaoSN"})) {
    campos.push_back(std::move(c));
  }
  campos.push_back(Lido("Regime", [regime](const std::string* v) { *regime = v ? *v : std::string("0"); }));
  campos.push_back(Lido("RegimeEspTrib", [regime, &n, &p](const std::string* v) {
    bool ok = false;
    n.RegimeEspecialTributacao = p.StrToRegimeEspecialTributacao(ok, v ? *v : *regime);
  }));
  return campos;
}

// The keys of a taker or intermediary the national form reads, from those sections' tables.
Campos NacionalParte(Campos tabela) {
  return SelecionarCampos(std::move(tabela), {"CNPJCPF", "InscricaoMunicipal", "NIF", "cNaoNIF", "CAEPF", "RazaoSocial",
                                               "CodigoMunicipio", "CEP", "CodigoPais", "xMunicipio", "UF", "Logradouro",
                                               "Numero", "Complemento", "Bairro", "Telefone", "Email"});
}

Campos NacionalServico(TNFSe& n) {
  TDadosServico& s = n.Servico;
  return {
      Texto("CodigoMunicipio", s.CodigoMunicipio),
      Inteiro("CodigoPais", s.CodigoPais),
      Texto("ItemListaServico", s.ItemListaServico),
      Texto("CodigoTributacaoMunicipio", s.CodigoTributacaoMunicipio),
      Texto("Discriminacao", s.Discriminacao),
      Texto("CodigoNBS", s.CodigoNBS),
      Texto("CodigoInterContr", s.CodigoInterContr),
  };
}

Campos NacionalLocacao(TNFSe& n) { return Lidos(CamposLocacao(n)); }

Campos NacionalConstrucaoCivil(TNFSe& n) {
  TDadosConstrucaoCivil& c = n.ConstrucaoCivil;
  Campos campos{
      Texto("CodigoObra", c.CodigoObra),
      Texto("inscImobFisc", c.inscImobFisc),
      Inteiro("Cib", c.Cib),
  };
  AdicionarEnderecoSimples(campos, c.Endereco);
  return campos;
}

Campos NacionalEvento(TNFSe& n) {
  TEvento& e = n.Servico.Evento;
  Campos campos{
      Texto("xNome", e.xNome),
      DataOuAgora("dtIni", e.dtIni),
      DataOuAgora("dtFim", e.dtFim),
      Texto("idAtvEvt", e.idAtvEvt),
  };
  AdicionarEnderecoSimples(campos, e.Endereco);
  return campos;
}

Campos NacionalRodoviaria(TNFSe& n) { return Lidos(CamposRodoviaria(n)); }

Campos NacionalInformacoesComplementares(TNFSe& n, IOrvoNFSeXProvider& p) {
  Campos campos = Lidos(CamposInformacoesComplementares(n, p));
  campos.push_back(Texto("xPed", n.Servico.infoCompl.xPed));
  return campos;
}

Campos NacionalValores(TNFSe& n) {
  TValores& v = n.Servico.Valores;
  return {
      Numero("ValorRecebido", v.ValorRecebido),
      Numero("ValorServicos", v.ValorServicos),
      Numero("DescontoIncondicionado", v.DescontoIncondicionado),
      Numero("DescontoCondicionado", v.DescontoCondicionado),
      Numero("AliquotaDeducoes", v.AliquotaDeducoes),
      Numero("ValorDeducoes", v.ValorDeducoes),
  };
}

// The deduction document's keys are those of the INI writer's own sections; a missing issue date
// is today.
Campos NacionalDocumentoDeducao(TDocDeducaoCollectionItem& d, IOrvoNFSeXProvider& p) {
  Campos campos = CamposDocumentoDeducao(d, p);
  for (Campo& c : campos) {
    if (c.chaves.front() == "dtEmiDoc") c = DataOuAgora("dtEmiDoc", d.dtEmiDoc);
  }
  return campos;
}

Campos NacionalTribMun(TNFSe& n) { return Lidos(CamposTribMun(n)); }

// The indicator defaults to "1" (informed); the Simples percentage is read as well.
Campos NacionalTotTrib(TNFSe& n) {
  TtotTrib& t = n.Servico.Valores.totTrib;
  Campos campos{Codigo("indTotTrib", t.indTotTrib, indTotTribParaStr, StrParaindTotTrib, "1")};
  for (Campo& c : Lidos(SelecionarCampos(CamposTotTrib(n), {"pTotTribSN", "vTotTribFed", "vTotTribEst", "vTotTribMun",
                                                             "pTotTribFed", "pTotTribEst", "pTotTribMun"}))) {
    campos.push_back(std::move(c));
  }
  return campos;
}

void LerSecao(const rtl::IniFormLookup& form, std::string_view secao, const Campos& campos) {
  if (form.SectionExists(secao)) LerCampos(form.Keys(secao), campos);
}

// The service in the shape the INI writer gives a note: its first item ("Itens001"), made from
// the service and values of the note. The same fields come back as the national sections
// "Servico" and "Valores" carry them.
void LerServicoDoItem(const rtl::IniFormLookup& form, TNFSe& n, IOrvoNFSeXProvider& p) {
  TItemServicoCollectionItem item;
  LerCampos(form.Keys(NomeSecao(kItens.nome, 1, kItens.largura)), CamposItem(item, n, p));
  TDadosServico& s = n.Servico;
  s.CodigoMunicipio = item.CodMunPrestacao;
  s.CodigoPais = item.CodigoPais;
  s.ItemListaServico = item.ItemListaServico;
  s.CodigoTributacaoMunicipio = item.CodigoTributacaoMunicipio;
  s.Discriminacao = item.Descricao;
  s.CodigoNBS = item.CodigoNBS;
  s.CodigoInterContr = item.CodigoInterContr;
  TValores& v = s.Valores;
  v.ValorRecebido = item.ValorRecebido;
  v.ValorServicos = item.ValorTotal;
  v.DescontoIncondicionado = item.DescontoIncondicionado;
  v.DescontoCondicionado = item.DescontoCondicionado;
  v.AliquotaDeducoes = item.AliqDeducoes;
  v.ValorDeducoes = item.ValorDeducoes;
}

}  // namespace

// ---- Reading ------------------------------------------------------------------------------

const TSecoesIni<TNFSeR_PadraoNacional>& TNFSeR_PadraoNacional::SecoesDoModelo() {
  using L = TNFSeR_PadraoNacional;
  using Ini = rtl::TMemIniFile;
  static const TSecoesIni<L> kSecoes("INI", {
                                                {"NFSe", [](L& l, const Ini& i) {
                                                   if (l.FpTipoXML == "NFSE") l.LerIniNfseNacional(i);
                                                 }},
                                                {"DPS", [](L& l, const Ini& i) {
                                                   if (l.FpTipoXML != "NFSE") l.LerIniDps(i);
                                                 }},
                                            });
  return kSecoes;
}

TNFSeR_PadraoNacional::TNFSeR_PadraoNacional(IOrvoNFSeXProvider& AOwner)
    : TNFSeRClass(AOwner), SecoesIni(SecoesDoModelo()) {}

bool TNFSeR_PadraoNacional::LerIni() {
  rtl::TMemIniFile ini;
  foundation::CarregarIniDeArquivoOuTexto(Arquivo, ini);
  FpTipoXML = ini.ReadString("IdentificacaoNFSe", "TipoXML", "");
  SecoesIni.Ler(*this, ini);
  return true;
}

void TNFSeR_PadraoNacional::LerSecaoEmitente(const rtl::TMemIniFile& AINIRec) {
  const rtl::IniFormLookup form(AINIRec);
  if (!form.SectionExists("Emitente")) return;
  TNFSe& n = *NFSe;
  LerCampos(form.Keys("Emitente"), NacionalEmitente(n, *this, &TNFSeR_PadraoNacional::BuscarMunicipio));
  PrestadorDoEmitente();
}

void TNFSeR_PadraoNacional::LerSecaoIdentificacaoNFSe(const rtl::TMemIniFile& AINIRec) {
  const rtl::IniFormLookup form(AINIRec);
  if (!form.SectionExists("IdentificacaoNFSe")) return;
  TNFSe& n = *NFSe;
  LerCampos(form.Keys("IdentificacaoNFSe"), NacionalIdentificacaoNFSe(n, Owner()));
  n.Servico.MunicipioIncidencia = n.infNFSe.cLocIncid;
  n.Servico.xMunicipioIncidencia = n.infNFSe.xLocIncid;
  n.Numero = n.infNFSe.nNFSe;
  n.CodigoVerificacao = n.infNFSe.ID;
}

void TNFSeR_PadraoNacional::LerSecaoIdentificacaoRps(const rtl::TMemIniFile& AINIRec) {
  LerSecao(rtl::IniFormLookup(AINIRec), "IdentificacaoRps", NacionalIdentificacaoRps(*NFSe));
}

void TNFSeR_PadraoNacional::LerSecaoValoresNFSe(const rtl::TMemIniFile& AINIRec) {
  const rtl::IniFormLookup form(AINIRec);
  if (!form.SectionExists("ValoresNFSe")) return;
  TNFSe& n = *NFSe;
  LerCampos(form.Keys("ValoresNFSe"), NacionalValoresNFSe(n));
  const TValoresNfse& calc = n.infNFSe.valores;
  TValores& v = n.Servico.Valores;
  if (v.BaseCalculo == 0) v.BaseCalculo = calc.BaseCalculo;
  if (v.Aliquota == 0) v.Aliquota = calc.Aliquota;
  if (v.ValorIss == 0) v.ValorIss = calc.ValorIss;
  if (v.ValorIssRetido == 0) v.ValorIssRetido = calc.ValorIss;
  if (v.RetencoesFederais == 0) v.RetencoesFederais = calc.vTotalRet;
  if (v.ValorLiquidoNfse == 0) v.ValorLiquidoNfse = calc.ValorLiquidoNfse;
}

// The sections the DPS and the NFS-e forms share, from "IdentificacaoRps" ("gItemPed" only in
// the DPS form, "ValoresNFSe" read before them in the NFS-e form).
void TNFSeR_PadraoNacional::LerSecoesDaDeclaracao(const rtl::TMemIniFile& AINIRec, bool ANFSe) {
  TNFSe& n = *NFSe;
  IOrvoNFSeXProvider& p = Owner();
  const rtl::IniFormLookup form(AINIRec);

  LerSecaoIdentificacaoRps(AINIRec);
  LerSecao(form, "NFSeSubstituicao", NacionalSubstituicao(n));
  LerSecao(form, "Prestador", NacionalPrestador(n, p));
  LerSecao(form, "Tomador", NacionalParte(CamposTomador(n, p)));
  LerSecao(form, "Intermediario", NacionalParte(CamposIntermediario(n, p)));
  // The national sections, or the shape the INI writer gives (the service as its first item).
  const bool secoesNacionais = form.SectionExists("Servico") || form.SectionExists("Valores") ||
                               !form.SectionExists(NomeSecao(kItens.nome, 1, kItens.largura));
  if (secoesNacionais) LerSecao(form, "Servico", NacionalServico(n));
  else LerServicoDoItem(form, n, p);
  LerSecao(form, "ComercioExterior", CamposComercioExterior(n));
  LerSecao(form, "LocacaoSubLocacao", NacionalLocacao(n));
  LerSecao(form, "ConstrucaoCivil", NacionalConstrucaoCivil(n));
  LerSecao(form, "Evento", NacionalEvento(n));
  LerSecao(form, "Rodoviaria", NacionalRodoviaria(n));
  LerSecao(form, "InformacoesComplementares", NacionalInformacoesComplementares(n, p));
  if (!ANFSe) {
    for (int i = 1; i <= MaximoDaLista(kGItemPed); ++i) {
      const std::string secao = NomeSecao(kGItemPed.nome, i, kGItemPed.largura);
      if (!form.SectionExists(secao)) break;
      LerCampos(form.Keys(secao), {ini::Texto("xItemPed", n.Servico.infoCompl.gItemPed.New()->xItemPed)});
    }
  }
  LerSecao(form, "Valores", NacionalValores(n));
  if (!ANFSe) LerSecaoValoresNFSe(AINIRec);

  // Deduction documents in the national sections; a form without them keeps the deductions the
  // INI writer puts in its own sections ("DocumentosDeducaoReducao" with "Fornecedor").
  if (form.SectionExists(NomeSecao(kDocumentosDeducoes.nome, 1, kDocumentosDeducoes.largura))) {
    for (int i = 1; i <= MaximoDaLista(kDocumentosDeducoes); ++i) {
      const std::string secao = NomeSecao(kDocumentosDeducoes.nome, i, kDocumentosDeducoes.largura);
      if (!form.SectionExists(secao)) break;
      TDocDeducaoCollectionItem& d = *n.Servico.Valores.DocDeducao.New();
      LerCampos(form.Keys(secao), NacionalDocumentoDeducao(d, p));
      LerSecao(form, NomeSecao(kDocumentosDeducoesFornecedor.nome, i, kDocumentosDeducoesFornecedor.largura),
               CamposFornecedor(d.fornec));
    }
  } else {
    LerDocumentosDeducao(form);
  }

  LerSecao(form, "tribMun", NacionalTribMun(n));
  LerSecao(form, "tribFederal", CamposTribFederal(n));
  LerSecao(form, "totTrib", NacionalTotTrib(n));
  LerSecaoIBSCBSDPS(AINIRec, n.IBSCBS);
}

void TNFSeR_PadraoNacional::LerIniDps(const rtl::TMemIniFile& AINIRec) {
  NFSe->tpXML = TtpXML::txmlRPS;
  LerSecoesDaDeclaracao(AINIRec, false);
}

void TNFSeR_PadraoNacional::LerIniNfseNacional(const rtl::TMemIniFile& AINIRec) {
  TNFSe& n = *NFSe;
  n.tpXML = TtpXML::txmlNFSe;
  LerSecaoIdentificacaoNFSe(AINIRec);
  LerSecaoEmitente(AINIRec);
  LerSecaoValoresNFSe(AINIRec);
  LerSecoesDaDeclaracao(AINIRec, true);
  LerSecaoIBSCBSNfse(AINIRec, n.infNFSe.IBSCBS);

  TValores& v = n.Servico.Valores;
  // With its municipal taxation given, the ISS counts as withheld only when that says so, as in
  // the XML: an ISS not withheld is no withholding to take from the federal ones.
  if (AINIRec.SectionExists("tribMun")) {
    if (v.tribMun.tpRetISSQN == TtpRetISSQN::trNaoRetido) {
      v.ValorIssRetido = 0;
      v.IssRetido = TnfseSituacaoTributaria::stNormal;
    } else {
      v.IssRetido = TnfseSituacaoTributaria::stRetencao;
    }
  }
  if (v.BaseCalculo == 0 && v.ValorLiquidoNfse == 0 && v.ValorTotalNotaFiscal == 0) {
    v.BaseCalculo = v.ValorServicos - v.ValorDeducoes - v.DescontoIncondicionado;
    v.RetencoesFederais = SomaDasRetencoes();
    v.ValorLiquidoNfse = v.ValorServicos - v.RetencoesFederais - v.OutrasRetencoes - v.ValorIssRetido -
                         v.DescontoIncondicionado - v.DescontoCondicionado;
  }
  v.RetencoesFederais -= v.ValorIssRetido;
  if (v.ValorTotalNotaFiscal == 0) {
    v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
  }
}

}  // namespace orvo::nfse
