// nfse/abrasf/nfse_r_abrasf_v1.cpp — reading ABRASF 1.00 documents: the returned NFS-e with its
// values, parties, cancellation and substitution, and the RPS.
#include "nfse/abrasf/nfse_r_abrasf_v1.h"

#include "foundation/util_strings.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfse {

namespace {
using TLeitorV1 = TNFSeR_ABRASFv1;
using TNode = TLeitorV1::TNode;
}  // namespace

TNFSeR_ABRASFv1::TNFSeR_ABRASFv1(IOrvoNFSeXProvider& AOwner)
    : TNFSeR_ABRASF(AOwner),
      CamposServico(
          "Servico",
          {
              {.Chave = "Valores", .Ler = [](TLeitorV1& l, TNode g) { l.ExtrairValores(g); }},
              {.Chave = "ItemListaServico", .Ler = [](TLeitorV1& l, TNode g) {
                 TDadosServico& servico = l.NFSe->Servico;
                 servico.ItemListaServico = l.PadronizarItemServico(l.Texto(g, "ItemListaServico"));
                 servico.xItemListaServico = l.BuscarDescricaoServico(servico.ItemListaServico);
               }},
              {.Chave = "CodigoCnae", .Tag = "CodigoCnae", .Texto = &CampoDaNota<&TNFSe::Servico, &TDadosServico::CodigoCnae>},
              {.Chave = "CodigoTributacaoMunicipio", .Tag = "CodigoTributacaoMunicipio",
               .Texto = &CampoDaNota<&TNFSe::Servico, &TDadosServico::CodigoTributacaoMunicipio>},
              {.Chave = "Discriminacao", .Tag = "Discriminacao", .Tratamento = TTratamentoTexto::Quebras,
               .Texto = &CampoDaNota<&TNFSe::Servico, &TDadosServico::Discriminacao>},
              {.Chave = "CodigoMunicipio", .Tag = "CodigoMunicipio", .TagAlternativa = "MunicipioPrestacaoServico",
               .Texto = &CampoDaNota<&TNFSe::Servico, &TDadosServico::CodigoMunicipio>},
              // The place of the service is also where the tax is due; its "Nome/UF" from the table.
              {.Chave = "MunicipioIncidencia", .Ler = [](TLeitorV1& l, TNode) {
                 TDadosServico& servico = l.NFSe->Servico;
                 servico.MunicipioIncidencia = CodigoDoMunicipio(servico.CodigoMunicipio);
                 servico.MunicipioPrestacaoServico.clear();
                 servico.xMunicipioIncidencia.clear();
                 if (servico.MunicipioIncidencia > 0)
                   servico.MunicipioPrestacaoServico = servico.xMunicipioIncidencia =
                       l.NomeComUF(servico.MunicipioIncidencia);
               }},
              {.Chave = "InformacoesComplementares", .Tag = "InformacoesComplementares",
               .Tratamento = TTratamentoTexto::Quebras, .Texto = &CampoDaNota<&TNFSe::InformacoesComplementares>},
              {.Chave = "ItensServico", .Ler = [](TLeitorV1& l, TNode g) { l.ExtrairItensServico(g); }},
          }) {}

// ---- Typed reads ---------------------------------------------------------------------------------

std::string TNFSeR_ABRASFv1::NumeroDoDocumento(const std::string& ADocumento) {
  // A CNPJ that lost its leading zero on the way (read as a number) gets it back.
  return ADocumento.size() > 11 ? foundation::PreencherComZeros(ADocumento, 14) : ADocumento;
}

std::string TNFSeR_ABRASFv1::CpfCnpjDe(TNode ANode) {
  return NumeroDoDocumento(CpfCnpjDoGrupo(ANode));
}

void TNFSeR_ABRASFv1::LerEndereco(TNode A, TEndereco& e, bool AComPais) {
  e.Endereco = Texto(A, "Endereco");
  if (e.Endereco.empty()) e.Endereco = Texto(A, "EnderecoDescricao");
  e.Numero = Texto(A, "Numero");
  e.Complemento = Texto(A, "Complemento");
  e.Bairro = Texto(A, "Bairro");
  e.CodigoMunicipio = Texto(A, "CodigoMunicipio");
  if (e.CodigoMunicipio.empty()) e.CodigoMunicipio = Texto(A, "Cidade");
  e.UF = Texto(A, "Uf");
  if (e.UF.empty()) e.UF = Texto(A, "Estado");
  std::string uf;
  LerMunicipioIbge(CodigoDoMunicipio(e.CodigoMunicipio), uf, e.xMunicipio);
  if (e.UF.empty()) e.UF = uf;
  e.CEP = Texto(A, "Cep");
  if (AComPais) e.CodigoPais = Inteiro(A, "CodigoPais");
}

// ---- Document --------------------------------------------------------------------------------

bool TNFSeR_ABRASFv1::LerXml() {
  TNode raiz = AbrirXml();
  return FecharXml(tpXML == TtpXML::txmlNFSe ? LerXmlNfse(raiz) : LerXmlRps(raiz));
}

bool TNFSeR_ABRASFv1::LerXmlNfse(TNode ANode) {
  if (!ANode) return true;
  // Some municipalities wrap the document in one more level.
  TNode nivel = Filho(ANode, "tcCompNfse");
  if (!nivel) nivel = Filho(ANode, "ComplNfse");
  if (!nivel) nivel = ANode;
  TNode corpo = Filho(nivel, "Nfse");
  ExtrairInfNfse(corpo ? corpo : ANode);
  ExtrairNfseCancelamento(nivel);
  ExtrairNfseSubstituicao(nivel);
  LerCampoLink();
  return true;
}

bool TNFSeR_ABRASFv1::LerXmlRps(TNode ANode) {
  TNode inf = Filho(ANode, "InfRps");
  if (!inf) return true;
  TNFSe& n = *NFSe;
  IOrvoNFSeXProvider& p = Owner();
  bool ok = false;
  ExtrairIdentificacaoRps(inf);
  n.DataEmissao = ExtrairDataEmissao(inf);
  n.NaturezaOperacao = StrParaNaturezaOperacao(Texto(inf, "NaturezaOperacao"));
  n.RegimeEspecialTributacao = p.StrToRegimeEspecialTributacao(ok, Texto(inf, "RegimeEspecialTributacao"));
  n.OptanteSimplesNacional = p.StrToSimNao(ok, Texto(inf, "OptanteSimplesNacional"));
  n.IncentivadorCultural = p.StrToSimNao(ok, Texto(inf, "IncentivadorCultural"));
  n.StatusRps = p.StrToStatusRPS(ok, Texto(inf, "Status"));
  ExtrairRpsSubstituido(inf);
  ExtrairServico(inf);
  ExtrairPrestador(inf);
  ExtrairTomadorServico(inf);
  ExtrairIntermediarioServico(inf);
  ExtrairConstrucaoCivil(inf);
  ExtrairEvento(inf);
  ExtrairCondicaoPagamento(inf);
  ExtrairDestinatario(inf);
  return true;
}

// ---- Date hooks ------------------------------------------------------------------------------------

rtl::TDateTime TNFSeR_ABRASFv1::ExtrairDataHoraCancelamento(TNode ANode) {
  for (std::string_view nome : {"DataHoraCancelamento", "DataHora", "Datahora"}) {
    if (Filho(ANode, nome)) return DataHora(ANode, nome);
  }
  return 0;
}
rtl::TDateTime TNFSeR_ABRASFv1::ExtrairDataHora(TNode ANode) { return DataHora(ANode, "DataHora"); }
rtl::TDateTime TNFSeR_ABRASFv1::ExtrairDataEmissao(TNode ANode) { return DataHora(ANode, "DataEmissao"); }
rtl::TDateTime TNFSeR_ABRASFv1::ExtrairDataEmissaoRps(TNode ANode) { return DataHora(ANode, "DataEmissaoRps"); }
rtl::TDateTime TNFSeR_ABRASFv1::ExtrairCompetencia(TNode ANode) { return Data(ANode, "Competencia"); }

// ---- NFS-e body ------------------------------------------------------------------------------------

void TNFSeR_ABRASFv1::ExtrairInfNfse(TNode ANode) {
  TNFSe& n = *NFSe;
  TNode corpo = Filho(ANode, "InfNfse");
  TNode inf = corpo ? corpo : Filho(ANode, "IdentificacaoNfse");
  if (inf) {
    n.infNFSe.ID = IdentificadorDe(inf);
    n.Numero = Texto(inf, "Numero");
    n.Link = Texto(inf, "LinkVisualizacaoNfse");
    if (n.Link.empty()) n.Link = Texto(inf, "LinkPdf");
    n.Link = foundation::SubstituirTextoRapido(n.Link, "&amp;", "&");
    n.CodigoVerificacao = Texto(inf, "CodigoVerificacao");
    n.DataEmissao = ExtrairDataEmissao(inf);
    ExtrairIdentificacaoRps(inf);
    ExtrairCorpoNfse(inf);
  }
  // A document whose root is the body itself, or whose "IdentificacaoNfse" stands beside the body
  // fields: those are the given node's children. A body "InfNfse" read whole without a provider
  // document is not read again from its parent, which holds none of them and would empty them.
  if (!corpo && n.Prestador.IdentificacaoPrestador.CpfCnpj.empty()) ExtrairCorpoNfse(ANode);
}

void TNFSeR_ABRASFv1::ExtrairCorpoNfse(TNode AInf) {
  TNFSe& n = *NFSe;
  IOrvoNFSeXProvider& p = Owner();
  bool ok = false;
  n.DataEmissaoRps = ExtrairDataEmissaoRps(AInf);
  n.NaturezaOperacao = StrParaNaturezaOperacao(Texto(AInf, "NaturezaOperacao"));
  n.RegimeEspecialTributacao = p.StrToRegimeEspecialTributacao(ok, Texto(AInf, "RegimeEspecialTributacao"));
  n.OptanteSimplesNacional = p.StrToSimNao(ok, Texto(AInf, "OptanteSimplesNacional"));
  n.IncentivadorCultural = p.StrToSimNao(ok, Texto(AInf, "IncentivadorCultural"));
  n.Competencia = ExtrairCompetencia(AInf);
  n.NfseSubstituida = Texto(AInf, "NfseSubstituida");
  n.OutrasInformacoes = TextoComQuebras(AInf, "OutrasInformacoes");
  ExtrairServico(AInf);
  n.ValorCredito = Decimal(AInf, "ValorCredito");
  ExtrairPrestadorServico(AInf);
  ExtrairTomadorServico(AInf);
  ExtrairIntermediarioServico(AInf);
  ExtrairOrgaoGerador(AInf);
  ExtrairConstrucaoCivil(AInf);
}

// ---- Service and values ------------------------------------------------------------------------

void TNFSeR_ABRASFv1::ExtrairServico(TNode ANode) {
  if (TNode s = Filho(ANode, "Servico")) CamposServico.Ler(*this, s);
}

void TNFSeR_ABRASFv1::ExtrairItensServico(TNode ANode) {
  for (TNode item : ANode->Childrens().FindAllAnyNs("ItensServico")) {
    TItemServicoCollectionItem& novo = *NFSe->Servico.ItemServico.New();
    novo.Descricao = Texto(item, "Descricao");
    novo.Quantidade = Decimal(item, "Quantidade");
    novo.ValorUnitario = Decimal(item, "ValorUnitario");
  }
}

void TNFSeR_ABRASFv1::ExtrairValores(TNode ANode) {
  TNode valores = Filho(ANode, "Valores");
  if (!valores) return;
  TValores& v = NFSe->Servico.Valores;
  IOrvoNFSeXProvider& p = Owner();
  bool ok = false;
  struct Campo {
    const char* tag;
    double TValores::* valor;
  };
  static const Campo kDinheiro[] = {
      {"ValorServicos", &TValores::ValorServicos}, {"ValorDeducoes", &TValores::ValorDeducoes},
      {"ValorPis", &TValores::ValorPis},           {"ValorCofins", &TValores::ValorCofins},
      {"ValorInss", &TValores::ValorInss},         {"ValorIr", &TValores::ValorIr},
      {"ValorCsll", &TValores::ValorCsll},         {"ValorIss", &TValores::ValorIss},
      {"OutrasRetencoes", &TValores::OutrasRetencoes}, {"BaseCalculo", &TValores::BaseCalculo},
      {"ValorLiquidoNfse", &TValores::ValorLiquidoNfse}, {"ValorIssRetido", &TValores::ValorIssRetido},
      {"DescontoCondicionado", &TValores::DescontoCondicionado},
      {"DescontoIncondicionado", &TValores::DescontoIncondicionado},
  };
  for (const Campo& c : kDinheiro) v.*c.valor = Decimal(valores, c.tag);
  v.IssRetido = p.StrToSituacaoTributaria(ok, Texto(valores, "IssRetido"));
  v.Aliquota = AliquotaParaPercentual(Aliquota(valores, "Aliquota"));

  v.RetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll;
  if (v.ValorIssRetido == 0) v.ValorIssRetido = v.IssRetido == TnfseSituacaoTributaria::stRetencao ? v.ValorIss : 0;
  // The net value is the note's own arithmetic, whatever the document says.
  v.ValorLiquidoNfse = v.ValorServicos - v.RetencoesFederais - v.OutrasRetencoes - v.ValorIssRetido -
                       v.DescontoIncondicionado - v.DescontoCondicionado;
  v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
  NFSe->TipoRecolhimento = p.SituacaoTributariaDescricao(v.IssRetido);
}

// ---- Provider --------------------------------------------------------------------------------

void TNFSeR_ABRASFv1::ExtrairIdentificacaoPrestador(TNode ANode) {
  TNode id = Filho(ANode, "IdentificacaoPrestador");
  if (!id) id = ANode;
  TIdentificacao& ident = NFSe->Prestador.IdentificacaoPrestador;
  ident.CpfCnpj = NumeroDoDocumento(Texto(id, "Cnpj"));
  if (ident.CpfCnpj.empty()) ident.CpfCnpj = CpfCnpjDe(id);
  ident.InscricaoMunicipal = Texto(id, "InscricaoMunicipal");
}

void TNFSeR_ABRASFv1::ExtrairPrestador(TNode ANode) {
  if (TNode prestador = Filho(ANode, "Prestador")) ExtrairIdentificacaoPrestador(prestador);
}

void TNFSeR_ABRASFv1::ExtrairPrestadorServico(TNode ANode) {
  TNode prestador = Filho(ANode, "PrestadorServico");
  if (!prestador) return;
  ExtrairIdentificacaoPrestador(prestador);
  NFSe->Prestador.RazaoSocial = TextoSemAmp(prestador, "RazaoSocial");
  NFSe->Prestador.NomeFantasia = Texto(prestador, "NomeFantasia");
  ExtrairEnderecoPrestador(prestador);
  ExtrairContatoPrestador(prestador);
}

void TNFSeR_ABRASFv1::ExtrairEnderecoPrestador(TNode ANode) {
  if (TNode endereco = Filho(ANode, "Endereco")) LerEndereco(endereco, NFSe->Prestador.Endereco, true);
}

// ---- Taker, intermediary, construction work ------------------------------------------------------

void TNFSeR_ABRASFv1::ExtrairTomadorServico(TNode ANode) {
  TNode tomador = Filho(ANode, "TomadorServico");
  if (!tomador) tomador = Filho(ANode, "Tomador");
  if (!tomador) return;
  ExtrairIdentificacaoTomador(tomador);
  NFSe->Tomador.RazaoSocial = TextoSemAmp(tomador, "RazaoSocial");
  ExtrairEnderecoTomador(tomador);
  ExtrairContatoTomador(tomador);
}

void TNFSeR_ABRASFv1::ExtrairIdentificacaoTomador(TNode ANode) {
  TNode id = Filho(ANode, "IdentificacaoTomador");
  if (!id) return;
  TIdentificacao& ident = NFSe->Tomador.IdentificacaoTomador;
  ident.CpfCnpj = CpfCnpjDe(id);
  ident.InscricaoMunicipal = Texto(id, "InscricaoMunicipal");
  ident.InscricaoEstadual = Texto(id, "InscricaoEstadual");
}

void TNFSeR_ABRASFv1::ExtrairEnderecoTomador(TNode ANode) {
  if (TNode endereco = Filho(ANode, "Endereco")) LerEndereco(endereco, NFSe->Tomador.Endereco, false);
}

void TNFSeR_ABRASFv1::ExtrairIntermediarioServico(TNode ANode) {
  TNode intermediario = Filho(ANode, "IntermediarioServico");
  if (!intermediario) return;
  TDadosIntermediario& i = NFSe->Intermediario;
  i.RazaoSocial = Texto(intermediario, "RazaoSocial");
  i.Identificacao.CpfCnpj = CpfCnpjDe(intermediario);
  i.Identificacao.InscricaoMunicipal = Texto(intermediario, "InscricaoMunicipal");
}

void TNFSeR_ABRASFv1::ExtrairConstrucaoCivil(TNode ANode) { LerConstrucaoCivil(ANode); }

void TNFSeR_ABRASFv1::ExtrairEvento(TNode) {}
void TNFSeR_ABRASFv1::ExtrairCondicaoPagamento(TNode) {}
void TNFSeR_ABRASFv1::ExtrairDestinatario(TNode) {}

// ---- Cancellation and substitution ------------------------------------------------------------

void TNFSeR_ABRASFv1::ExtrairNfseCancelamento(TNode ANode) {
  TNode cancelamento = Filho(ANode, "NfseCancelamento");
  if (!cancelamento) cancelamento = Filho(ANode, "CancelamentoNfse");
  if (cancelamento) ExtrairConfirmacaoCancelamento(cancelamento);
}

void TNFSeR_ABRASFv1::ExtrairConfirmacaoCancelamento(TNode ANode) {
  TNode confirmacao = Filho(ANode, "Confirmacao");
  if (!confirmacao) confirmacao = Filho(ANode, "ConfirmacaoCancelamento");
  if (!confirmacao) return;
  TNFSe& n = *NFSe;
  ExtrairPedidoCancelamento(confirmacao);
  ExtrairInfConfirmacaoCancelamento(confirmacao);
  if (n.NfseCancelamento.DataHora == 0) {
    n.NfseCancelamento.DataHora = ExtrairDataHoraCancelamento(confirmacao);
    if (n.NfseCancelamento.DataHora > 0) n.SituacaoNfse = TStatusNFSe::snCancelado;
  }
}

void TNFSeR_ABRASFv1::ExtrairPedidoCancelamento(TNode ANode) {
  if (TNode pedido = Filho(ANode, "Pedido")) ExtrairInfPedidoCancelamento(pedido);
}

void TNFSeR_ABRASFv1::ExtrairInfPedidoCancelamento(TNode ANode) {
  TNode inf = Filho(ANode, "InfPedidoCancelamento");
  if (!inf) return;
  ExtrairIdentificacaoNfseCancelada(inf);
  NFSe->NfseCancelamento.Pedido.CodigoCancelamento = Texto(inf, "CodigoCancelamento");
}

void TNFSeR_ABRASFv1::ExtrairIdentificacaoNfseCancelada(TNode ANode) {
  TNode id = Filho(ANode, "IdentificacaoNfse");
  if (!id) return;
  TIdentificacaoNfse& nfse = NFSe->NfseCancelamento.Pedido.IdentificacaoNfse;
  nfse.Numero = Texto(id, "Numero");
  nfse.Cnpj = Texto(id, "Cnpj");
  nfse.InscricaoMunicipal = Texto(id, "InscricaoMunicipal");
  nfse.CodigoMunicipio = Texto(id, "CodigoMunicipio");
}

void TNFSeR_ABRASFv1::ExtrairInfConfirmacaoCancelamento(TNode ANode) {
  TNFSe& n = *NFSe;
  n.SituacaoNfse = TStatusNFSe::snNormal;
  TNode inf = Filho(ANode, "InfConfirmacaoCancelamento");
  if (!inf) return;
  const std::string sucesso = rtl::Utf8LowerCase(Texto(inf, "Sucesso"));
  n.NfseCancelamento.Sucesso = sucesso == "true" || sucesso == "1";
  n.NfseCancelamento.DataHora = ExtrairDataHora(inf);
  if (n.NfseCancelamento.DataHora > 0) n.SituacaoNfse = TStatusNFSe::snCancelado;
}

}  // namespace orvo::nfse
