// nfse/providers/issfortaleza/nfse_w_issfortaleza.cpp — Fortaleza's RPS: the ABRASF 1.00 groups
// under "ns4", the tax reform, the event, the export and the construction-site address.
#include "nfse/providers/issfortaleza/nfse_w_issfortaleza.h"

#include <charconv>

#include "foundation/util_strings.h"
#include "nfse/codes/pais_moeda.h"
#include "platform/rtl/date_time.h"

namespace orvo::nfse {

using enum TOrvoTipoCampo;

namespace {

constexpr std::string_view kMaximoOcorrenciasFortaleza = "Número de ocorrências maior que o máximo permitido - Máximo ";
constexpr const char* kDescricaoRefFortaleza = "Chave da NFS-e referenciada";

// One field of an address group kept as data: where it goes, its limits, its occurrence, its
// alert id and description, and the address field it takes.
struct TCampoEnderecoFortaleza {
  const char* Id;
  const char* Tag;
  int16_t Min, Max, Ocorrencia;
  const char* Descricao;
  std::string TEndereco::* Campo;
};

// The construction site's address: every field optional.
constexpr TCampoEnderecoFortaleza kEnderecoObraFortaleza[] = {
    {"#53", "Endereco", 1, 125, 0, "Logradouro", &TEndereco::Endereco},
    {"#54", "Numero", 1, 10, 0, "Número do Logradouro", &TEndereco::Numero},
    {"#55", "Complemento", 1, 80, 0, "Complemento", &TEndereco::Complemento},
    {"#56", "Bairro", 1, 60, 0, "Bairro", &TEndereco::Bairro},
    {"#57", "CodigoMunicipio", 1, 7, 0, "Código IBGE do município", &TEndereco::CodigoMunicipio},
    {"#58", "Uf", 2, 2, 0, "Sigla da UF", &TEndereco::UF},
    {"#59", "Cep", 1, 8, 0, "CEP", &TEndereco::CEP},
};

// The event's address: all but the complement required.
constexpr TCampoEnderecoFortaleza kEnderecoEventoFortaleza[] = {
    {"#1", "Endereco", 1, 255, 1, "", &TEndereco::Endereco},
    {"#1", "Numero", 1, 60, 1, "", &TEndereco::Numero},
    {"#1", "Complemento", 1, 60, 0, "", &TEndereco::Complemento},
    {"#1", "Bairro", 1, 60, 1, "", &TEndereco::Bairro},
    {"#1", "CodigoMunicipio", 1, 7, 1, "", &TEndereco::CodigoMunicipio},
    {"#1", "Uf", 1, 60, 1, "", &TEndereco::UF},
    {"#1", "Cep", 8, 8, 1, "", &TEndereco::CEP},
};

// The event's address abroad: all required.
constexpr TCampoEnderecoFortaleza kEndExtEventoFortaleza[] = {
    {"#1", "CEPExterior", 1, 11, 1, "", &TEndereco::CEP},
    {"#1", "CidadeExterior", 1, 60, 1, "", &TEndereco::xMunicipio},
    {"#1", "EstadoExterior", 1, 60, 1, "", &TEndereco::UF},
};

// The state of a recipient or property is an integer field: a text that is no number counts as
// none, and the optional field is left out.
int UfInteiroFortaleza(const std::string& AUF) {
  int valor = 0;
  const auto [fim, erro] = std::from_chars(AUF.data(), AUF.data() + AUF.size(), valor);
  return AUF.empty() || erro != std::errc() || fim != AUF.data() + AUF.size() ? 0 : valor;
}

}  // namespace

void TNFSeW_ISSFortaleza::AjustarOpcoesGravacao() {
  TNFSeW_ABRASFv1::AjustarOpcoesGravacao();
  NrOcorrAliquota = NrOcorrValorPis = NrOcorrValorCofins = NrOcorrValorInss = 1;
  NrOcorrValorIr = NrOcorrValorCsll = NrOcorrValorIss = 1;
  DivAliq100 = true;
  GerarAtividadeEventoAposConstrucaoCivil = true;
  PrefixoPadrao = "ns4";
  CamposServico.Acrescentar({.Chave = "CodigoNbs", .Tag = "CodigoNbs", .Id = "#1", .Max = 9,
                             .Valor = [](TNFSeW_ABRASFv1& e) -> rtl::Variant { return e.NFSe->Servico.CodigoNBS; }});
  // "InfRps" closed by "IbsCbs" when the note holds IBS/CBS data.
  CamposInfRps.Acrescentar({.Chave = "IbsCbs", .Escrever = [](TNFSeW_ABRASFv1& e, dfe::TOrvoXmlNode& no) {
                              if (TemIBSCBS(*e.NFSe)) no.AppendChild(e.GravarIBSCBS(e.NFSe->IBSCBS));
                            }});
  // The construction work closed by the site's "Endereco" when it has a street.
  CamposConstrucaoCivil.Acrescentar({.Chave = "Endereco", .Escrever = [](TNFSeW_ABRASFv1& e, dfe::TOrvoXmlNode& no) {
                                       const TEndereco& obra = e.NFSe->ConstrucaoCivil.Endereco;
                                       if (obra.Endereco.empty()) return;
                                       TNode endereco = e.NovoElemento("Endereco");
                                       for (const TCampoEnderecoFortaleza& c : kEnderecoObraFortaleza)
                                         endereco->AppendChild(e.GerarCampo(tcStr, c.Id, c.Tag, c.Min, c.Max,
                                                                            c.Ocorrencia, obra.*c.Campo, c.Descricao));
                                       no.AppendChild(std::move(endereco));
                                     }});
}

bool TNFSeW_ISSFortaleza::TemIBSCBS(const TNFSe& ANota) {
  const TIBSCBSDPS& i = ANota.IBSCBS;
  return !i.dest.xNome.empty() || !i.imovel.cCIB.empty() || !i.imovel.ender.CEP.empty() ||
         !i.imovel.ender.endExt.cEndPost.empty() || i.valores.trib.gIBSCBS.CST != TCSTIBSCBS::cstNenhum;
}

// ---- "InfRps" and "Servico" ----------------------------------------------------------------------

// ---- Construction site, event, export -----------------------------------------------------------------

TNFSeWClass::TNode TNFSeW_ISSFortaleza::GravarEvento() {
  const TEvento& ev = NFSe->Servico.Evento;
  if (ev.xNome.empty()) return nullptr;
  TNode no = NovoElemento("Eventos");
  no->AppendChild(GerarCampo(tcStr, "#1", "NomeEvento", 1, 255, 1, ev.xNome));
  no->AppendChild(GerarCampo(tcDat, "#1", "DataInicioEvento", 10, 10, 1, rtl::VarFromDateTime(ev.dtIni)));
  no->AppendChild(GerarCampo(tcDat, "#1", "DataFimEvento", 10, 10, 1, rtl::VarFromDateTime(ev.dtFim)));
  no->AppendChild(GerarCampo(tcStr, "#1", "IdentificacaoEvento", 1, 30, 1, ev.idAtvEvt));
  no->AppendChild(GravarEnderecoEvento());
  return no;
}

TNFSeWClass::TNode TNFSeW_ISSFortaleza::GravarEnderecoEvento() {
  const TEndereco& e = NFSe->Servico.Evento.Endereco;
  TNode no = NovoElemento("Endereco");
  for (const TCampoEnderecoFortaleza& c : kEnderecoEventoFortaleza)
    no->AppendChild(GerarCampo(tcStr, c.Id, c.Tag, c.Min, c.Max, c.Ocorrencia, e.*c.Campo, c.Descricao));
  return no;
}

TNFSeWClass::TNode TNFSeW_ISSFortaleza::GravarEndExtEvento() {
  const TEndereco& e = NFSe->Servico.Evento.Endereco;
  TNode no = NovoElemento("EndExt");
  for (const TCampoEnderecoFortaleza& c : kEndExtEventoFortaleza)
    no->AppendChild(GerarCampo(tcStr, c.Id, c.Tag, c.Min, c.Max, c.Ocorrencia, e.*c.Campo, c.Descricao));
  return no;
}

TNFSeWClass::TNode TNFSeW_ISSFortaleza::GravarExportacao() {
  const TComExterior& c = NFSe->Servico.comExt;
  if (c.tpMoeda <= 0) return nullptr;
  TNode no = NovoElemento("Exportacao");
  no->AppendChild(GerarCampo(tcStr, "#1", "ModoPrestacao", 1, 1, 1, mdPrestacaoParaStr(c.mdPrestacao)));
  no->AppendChild(GerarCampo(tcStr, "#1", "VinculoPrestacao", 1, 1, 1, vincPrestParaStr(c.vincPrest)));
  no->AppendChild(GerarCampo(tcInt, "#1", "TipoMoeda", 3, 3, 1, CodigoMoedaBacenParaISO(c.tpMoeda)));
  no->AppendChild(GerarCampo(tcDe2, "#1", "ValorServicoExportacao", 1, 15, 1, c.vServMoeda));
  no->AppendChild(GerarCampo(tcStr, "#1", "MecanismoComexPrestador", 2, 2, 1, mecAFComexPParaStr(c.mecAFComexP)));
  no->AppendChild(GerarCampo(tcStr, "#1", "MecanismoComexTomador", 2, 2, 1, mecAFComexTParaStr(c.mecAFComexT)));
  no->AppendChild(GerarCampo(tcStr, "#1", "MovimentacaoTempBens", 1, 1, 1, MovTempBensParaStr(c.movTempBens)));
  no->AppendChild(GerarCampo(tcStr, "#1", "NumeroDeclaracao", 1, 12, 0, c.nDI));
  no->AppendChild(GerarCampo(tcStr, "#1", "NumeroRegistro", 1, 12, 0, c.nRE));
  no->AppendChild(GerarCampo(tcInt, "#1", "Mdic", 1, 1, 1, c.mdic));
  return no;
}

// ---- "IbsCbs" ----------------------------------------------------------------------------------------

TNFSeWClass::TNode TNFSeW_ISSFortaleza::GravarIBSCBS(const TIBSCBSDPS& IBSCBS) {
  TNode no = NovoElemento("IbsCbs");
  no->AppendChild(GerarCampo(tcStr, "#1", "CodigoIndicadorFinalidadeNFSe", 1, 1, 0, finNFSeParaStr(IBSCBS.finNFSe)));
  no->AppendChild(
      GerarCampo(tcStr, "#1", "CodigoIndicadorOperacaoUsoConsumoPessoal", 1, 1, 0, indFinalParaStr(IBSCBS.indFinal)));
  no->AppendChild(GerarCampo(tcStr, "#1", "CodigoIndicadorOperacao", 6, 6, 0, IBSCBS.cIndOp));
  no->AppendChild(GerarCampo(tcStr, "#1", "TipoOp", 1, 1, 0, tpOperGovNFSeParaStr(IBSCBS.tpOper)));
  if (IBSCBS.gRefNFSe.Count() > 0) no->AppendChild(GravarRefNFSe(IBSCBS.gRefNFSe));
  no->AppendChild(
      GerarCampo(tcStr, "#1", "TipoEnteGovernamental", 1, 1, 0, dfe::TpEnteGovParaTexto(IBSCBS.tpEnteGov)));
  no->AppendChild(GerarCampo(tcStr, "#1", "IndDest", 1, 1, static_cast<int16_t>(NrOcorrindDest),
                             indDestParaStr(IBSCBS.indDest)));
  if (!IBSCBS.dest.xNome.empty() && GerarDest) no->AppendChild(GravarDest(IBSCBS.dest));
  if (!IBSCBS.imovel.cCIB.empty() || !IBSCBS.imovel.ender.xLgr.empty())
    no->AppendChild(GravarImovelIbsCbs(IBSCBS.imovel));
  no->AppendChild(GravarValoresIBSCBS(IBSCBS.valores));
  return no;
}

TNFSeWClass::TNode TNFSeW_ISSFortaleza::GravarRefNFSe(const TgRefNFSeCollection& gRefNFSe) {
  if (gRefNFSe.Count() > 99) {
    RegistrarAlerta("BB02", "GrupoNFSeReferenciada", kDescricaoRefFortaleza,
                    std::string(kMaximoOcorrenciasFortaleza) + "99");
  }
  // Made in the document itself: the group has no prefix, its keys have the writer's.
  TNode no = Document().CreateElement("GrupoNFSeReferenciada");
  for (int i = 0; i < gRefNFSe.Count(); ++i) {
    no->AppendChild(GerarCampo(tcStr, "#1", "ChaveNFSeReferenciada", 50, 50, 1, gRefNFSe.Items(i)->refNFSe,
                               kDescricaoRefFortaleza));
  }
  return no;
}

TNFSeWClass::TNode TNFSeW_ISSFortaleza::GravarIdentificacao(const std::string& CNPJCPF, const std::string& NIF,
                                                            TNaoNIF cNaoNIF) {
  if (!CNPJCPF.empty()) return GravarCpfCnpj(CNPJCPF);
  if (!NIF.empty()) return GerarCampo(tcStr, "#1", "Nif", 1, 40, 1, NIF);
  return GerarCampo(tcStr, "#1", "NaoNif", 1, 1, 1, NaoNIFParaStr(cNaoNIF));
}

TNFSeWClass::TNode TNFSeW_ISSFortaleza::GravarDest(const TDadosdaPessoa& Dest) {
  TNode no = NovoElemento("Destinatario");
  no->AppendChild(GravarIdentificacao(Dest.CNPJCPF, Dest.NIF, Dest.cNaoNIF));
  no->AppendChild(GerarCampo(tcStr, "#1", "Nome", 1, 300, 1, Dest.xNome));
  no->AppendChild(GravarEnderecoDestinatario(Dest.ender));
  if (!Dest.fone.empty() || !Dest.email.empty()) {
    TNode contato = NovoElemento("Contato");
    contato->AppendChild(
        GerarCampo(tcStr, "#46", "Telefone", 1, 11, 0, foundation::FiltrarDigitos(Dest.fone), "Telefone"));
    contato->AppendChild(GerarCampo(tcStr, "#47", "Email", 1, 80, 0, Dest.email, "Endereço de E-mail"));
    no->AppendChild(std::move(contato));
  }
  return no;
}

TNFSeWClass::TNode TNFSeW_ISSFortaleza::GravarEnderecoDestinatario(const Tender& Ender) {
  if (Ender.endNac.cMun == 0 && Ender.endExt.cPais == 0) return nullptr;
  TNode no = NovoElemento("Endereco");
  no->AppendChild(GerarCampo(tcStr, "#1", "Endereco", 1, 255, 1, Ender.xLgr));
  no->AppendChild(GerarCampo(tcStr, "#1", "Numero", 1, 60, 1, Ender.nro));
  no->AppendChild(GerarCampo(tcStr, "#1", "Complemento", 1, 156, 0, Ender.xCpl));
  no->AppendChild(GerarCampo(tcStr, "#1", "Bairro", 1, 60, 1, Ender.xBairro));
  no->AppendChild(GerarCampo(tcInt, "#1", "CodigoMunicipio", 7, 7, 1, Ender.endNac.cMun));
  no->AppendChild(GerarCampo(tcInt, "#1", "Uf", 2, 2, 0, UfInteiroFortaleza(Ender.endNac.UF)));
  no->AppendChild(GerarCampo(tcStr, "#1", "Cep", 8, 8, 1, Ender.endNac.CEP));
  return no;
}

TNFSeWClass::TNode TNFSeW_ISSFortaleza::GravarImovelIbsCbs(const TDadosimovel& Imovel) {
  const TenderImovel& e = Imovel.ender;
  if (Imovel.cCIB.empty() && e.CEP.empty() && e.endExt.cEndPost.empty()) return nullptr;
  TNode no = NovoElemento("Imovel");
  no->AppendChild(GerarCampo(tcStr, "#1", "InscImobFisc", 1, 30, 0, Imovel.inscImobFisc));
  if (!Imovel.cCIB.empty()) {
    no->AppendChild(GerarCampo(tcStr, "#1", "CodigoCIB", 1, 8, 1, Imovel.cCIB));
    return no;
  }
  TNode endereco = NovoElemento("Endereco");
  endereco->AppendChild(GerarCampo(tcStr, "#1", "Endereco", 1, 255, 1, e.xLgr));
  endereco->AppendChild(GerarCampo(tcStr, "#1", "Numero", 1, 60, 1, e.nro));
  endereco->AppendChild(GerarCampo(tcStr, "#1", "Complemento", 1, 156, 0, e.xCpl));
  endereco->AppendChild(GerarCampo(tcStr, "#1", "Bairro", 1, 60, 1, e.xBairro));
  endereco->AppendChild(GerarCampo(tcInt, "#1", "CodigoMunicipio", 7, 7, 1, e.CodigoMunicipio));
  endereco->AppendChild(GerarCampo(tcInt, "#1", "Uf", 2, 2, 0, UfInteiroFortaleza(e.UF)));
  endereco->AppendChild(GerarCampo(tcStr, "#1", "Cep", 8, 8, 1, e.CEP));
  no->AppendChild(std::move(endereco));
  return no;
}

TNFSeWClass::TNode TNFSeW_ISSFortaleza::GravarValoresIBSCBS(const Tvalorestrib& Valores) {
  TNode no = NovoElemento("Valores");
  if (Valores.gReeRepRes.documentos.Count() > 0) {
    TNode grupo = NovoElemento("GrupoReeRepRes");
    for (TNode& documento : GravarDocumentos()) grupo->AppendChild(std::move(documento));
    no->AppendChild(std::move(grupo));
  }
  TNode tributos = NovoElemento("TributosIbsCbs");
  tributos->AppendChild(GravarGIBSCBS(Valores.trib.gIBSCBS));
  no->AppendChild(std::move(tributos));
  return no;
}

std::vector<TNFSeWClass::TNode> TNFSeW_ISSFortaleza::GravarDocumentos() {
  const TdocumentosCollection& documentos = NFSe->IBSCBS.valores.gReeRepRes.documentos;
  std::vector<TNode> lista;
  lista.reserve(static_cast<size_t>(documentos.Count()));
  for (int i = 0; i < documentos.Count(); ++i) lista.push_back(GravarDocumento(*documentos.Items(i)));
  if (documentos.Count() > 1000) {
    RegistrarAlerta("#1", "Documentos", "", std::string(kMaximoOcorrenciasFortaleza) + "1000");
  }
  return lista;
}

TNFSeWClass::TNode TNFSeW_ISSFortaleza::GravarDocumento(const TdocumentosCollectionItem& Doc) {
  TNode no = NovoElemento("Documentos");
  if (!Doc.dFeNacional.ChaveDFe.empty()) {
    TNode g = NovoElemento("DocumentosFiscaisEletronicos");
    g->AppendChild(GerarCampo(tcStr, "#1", "TipoChaveDFe", 1, 1, 1, tipoChaveDFeParaStr(Doc.dFeNacional.tipoChaveDFe)));
    g->AppendChild(GerarCampo(tcStr, "#1", "DescTipoChaveDFe", 1, 255, 0, Doc.dFeNacional.xtipoChaveDFe));
    g->AppendChild(GerarCampo(tcStr, "#1", "ChaveDFe", 1, 50, 1, Doc.dFeNacional.ChaveDFe));
    no->AppendChild(std::move(g));
  } else if (Doc.docFiscalOutro.cMunDocFiscal > 0) {
    TNode g = NovoElemento("DocumentosFiscaisOutro");
    g->AppendChild(GerarCampo(tcInt, "#1", "CodigoMunicipioDocFiscal", 7, 7, 1, Doc.docFiscalOutro.cMunDocFiscal));
    g->AppendChild(GerarCampo(tcStr, "#1", "NumeroDocumentoFiscal", 1, 255, 1, Doc.docFiscalOutro.nDocFiscal));
    g->AppendChild(GerarCampo(tcStr, "#1", "DescTipoChaveDFe", 1, 255, 1, Doc.docFiscalOutro.xDocFiscal));
    no->AppendChild(std::move(g));
  } else if (!Doc.docOutro.nDoc.empty()) {
    TNode g = NovoElemento("DocumentosOutro");
    g->AppendChild(GerarCampo(tcStr, "#1", "NumeroDocumentoOutro", 1, 255, 1, Doc.docOutro.nDoc));
    g->AppendChild(GerarCampo(tcStr, "#1", "DescDocumentoOutro", 1, 255, 1, Doc.docOutro.xDoc));
    no->AppendChild(std::move(g));
  }
  if (!Doc.fornec.xNome.empty()) {
    TNode f = NovoElemento("Fornecedor");
    f->AppendChild(GravarIdentificacao(Doc.fornec.CNPJCPF, Doc.fornec.NIF, Doc.fornec.cNaoNIF));
    f->AppendChild(GerarCampo(tcStr, "#1", "Nome", 1, 150, 1, Doc.fornec.xNome));
    no->AppendChild(std::move(f));
  }
  no->AppendChild(GerarCampo(tcDat, "#1", "DataEmissaoDocumento", 10, 10, 1, rtl::VarFromDateTime(Doc.dtEmiDoc)));
  no->AppendChild(GerarCampo(tcDat, "#1", "DataCompetenciaDocumento", 10, 10, 1, rtl::VarFromDateTime(Doc.dtCompDoc)));
  no->AppendChild(GerarCampo(tcStr, "#1", "TipoReeRepRes", 2, 2, 1, tpReeRepResParaStr(Doc.tpReeRepRes)));
  no->AppendChild(GerarCampo(tcStr, "#1", "DescTipoReeRepRes", 0, 150, 0, Doc.xTpReeRepRes));
  no->AppendChild(GerarCampo(tcDe2, "#1", "ValorReeRepRes", 1, 15, 1, Doc.vlrReeRepRes));
  return no;
}

TNFSeWClass::TNode TNFSeW_ISSFortaleza::GravarGIBSCBS(const TgIBSCBS& gIBSCBS) {
  TNode no = NovoElemento("GrupoIbsCbs");
  no->AppendChild(GerarCampo(tcStr, "#1", "CST", 3, 3, 0, dfe::CSTIBSCBSParaTexto(gIBSCBS.CST)));
  no->AppendChild(GerarCampo(tcStr, "#1", "CodigoClassTrib", 6, 6, 1, gIBSCBS.cClassTrib));
  no->AppendChild(GerarCampo(tcStr, "#1", "CodigoCreditoPresumido", 2, 2, static_cast<int16_t>(NrOcorrcCredPres),
                             dfe::CCredPresParaTexto(gIBSCBS.cCredPres)));
  const TgTribRegular& regular = gIBSCBS.gTribRegular;
  if (regular.CSTReg != TCSTIBSCBS::cstNenhum && GerarTribRegular) {
    TNode reg = NovoElemento("GrupoInfoTributacaoRegular");
    reg->AppendChild(GerarCampo(tcStr, "#1", "CodigoSitTribReg", 3, 3, 0, dfe::CSTIBSCBSParaTexto(regular.CSTReg)));
    reg->AppendChild(GerarCampo(tcStr, "#1", "CodigoClassTribReg", 6, 6, 1, regular.cClassTribReg));
    no->AppendChild(std::move(reg));
  }
  const TgDif& dif = gIBSCBS.gDif;
  if ((dif.pDifUF > 0 || dif.pDifMun > 0 || dif.pDifCBS > 0) && GerargDif) {
    TNode grupo = NovoElemento("GrupoDiferimento");
    grupo->AppendChild(GerarCampo(tcDe2, "#1", "PercentualDiferimentoIbsUf", 1, 15, 1, dif.pDifUF));
    grupo->AppendChild(GerarCampo(tcDe2, "#1", "PercentualDiferimentoIbsMun", 1, 15, 1, dif.pDifMun));
    grupo->AppendChild(GerarCampo(tcDe2, "#1", "PercentualDiferimentoCbs", 1, 15, 1, dif.pDifCBS));
    no->AppendChild(std::move(grupo));
  }
  return no;
}

}  // namespace orvo::nfse
