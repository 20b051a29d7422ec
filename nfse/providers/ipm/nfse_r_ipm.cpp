// nfse/providers/ipm/nfse_r_ipm.cpp — IPM's RPS and NFS-e documents into the note.
#include "nfse/providers/ipm/nfse_r_ipm.h"

#include "foundation/util_datetime.h"
#include "foundation/util_strings.h"
#include "nfse/codes/nfse_codigo_tom.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfse {

namespace {

// The IBGE code of a TOM code read from the document.
std::string IbgeDoTomIpm(const std::string& ATom) { return CodigoTOMParaIBGENFSeX(ATom); }

// A code left-filled with zeros to its width; a missing code stays empty.
std::string ComZerosIpm(const std::string& ACodigo, int ALargura) {
  return ACodigo.empty() ? std::string() : foundation::PreencherComZeros(ACodigo, ALargura);
}

// A time as IPM may send it ("10:20:30-03:00"): the part before its first "-".
std::string HoraSemFusoIpm(const std::string& AHora) { return AHora.substr(0, AHora.find('-')); }

// The unit codes 1 to 7; no code is the hour.
TUnidade UnidadeIpm(bool& ok, std::string_view ACodigo) {
  int32_t codigo = 0;
  ok = ACodigo.empty() || (rtl::TryStrToInt(rtl::Trim(std::string(ACodigo)), codigo) && codigo >= 1 && codigo <= 7);
  return ok && codigo > 0 ? static_cast<TUnidade>(codigo - 1) : TUnidade::tuHora;
}

}  // namespace

bool TNFSeR_IPM::LerXml() {
  LerDocumentoProprio(
      [](std::string& t) {
        const size_t html = t.find("<codigo_html>");
        if (html != std::string::npos) t = t.substr(0, html) + "</retorno>";
      },
      [](const std::string& t) { return t.find("nfse") != std::string::npos ? TtpXML::txmlNFSe : TtpXML::txmlRPS; },
      [this](TNode raiz) { tpXML == TtpXML::txmlNFSe ? LerXmlNfse(raiz) : LerXmlRps(raiz); });
  return true;
}

bool TNFSeR_IPM::LerXmlRps(TNode ANode) { return LerXmlNfse(ANode); }

bool TNFSeR_IPM::LerXmlNfse(TNode ANode) {
  TNode nfse = Filho(ANode, "nfse");
  if (!nfse) nfse = ANode;
  LerRps(Filho(nfse, "rps"));
  LerTomador(Filho(nfse, "tomador"));
  LerPrestador(Filho(nfse, "prestador"));
  LerItens(Filho(nfse, "itens"));
  LerNf(Filho(nfse, "nf"));
  LerFormaPagamento(Filho(nfse, "forma_pagamento"));
  return true;
}

rtl::TDateTime TNFSeR_IPM::DataEHora(TNode ANode, const char* AData, const char* AHora) {
  const std::string texto = Texto(ANode, AData) + " " + HoraSemFusoIpm(Texto(ANode, AHora));
  try {
    return foundation::TextoLivreParaData(texto, "DD/MM/YYYY hh:nn:ss");
  } catch (const rtl::EConvertError&) {
    DataIpm(ANode, AData);  // a date that is none names itself; else the hour is the one
    CampoInvalido(ANode, AHora, Filho(ANode, AHora));
  }
}

double TNFSeR_IPM::Decimal10(TNode ANode, const char* ANome) {
  return rtl::VarToDouble(Conteudo(ANode, ANome, dfe::TOrvoTipoCampo::tcDe10));
}

rtl::TDateTime TNFSeR_IPM::DataIpm(TNode ANode, const char* ANome) {
  return rtl::VarToDateTime(Conteudo(ANode, ANome, dfe::TOrvoTipoCampo::tcDatVcto));
}

void TNFSeR_IPM::LerRps(TNode ANode) {
  if (!ANode) return;
  TNFSe& n = *NFSe;
  n.DataEmissao = DataEHora(ANode, "data_emissao_recibo_provisorio", "hora_emissao_recibo_provisorio");
  n.DataEmissaoRps = n.DataEmissao;
  n.IdentificacaoRps.Numero = Texto(ANode, "nro_recibo_provisorio");
  n.IdentificacaoRps.Serie = Texto(ANode, "serie_recibo_provisorio");
}

void TNFSeR_IPM::LerTomador(TNode ANode) {
  if (!ANode) return;
  TNFSe& n = *NFSe;
  TDadosTomador& t = n.Tomador;
  TEndereco& e = t.Endereco;
  TIdentificacao& id = t.IdentificacaoTomador;
  t.RazaoSocial = Texto(ANode, "nome_razao_social");
  t.NomeFantasia = Texto(ANode, "sobrenome_nome_fantasia");
  e.EnderecoInformado = LerCodigoDoProvedor(ANode, "endereco_informado", &IOrvoNFSeXProvider::StrToSimNaoOpc);
  e.Endereco = Texto(ANode, "logradouro");
  e.Numero = Texto(ANode, "numero_residencia");
  e.Complemento = Texto(ANode, "complemento");
  e.PontoReferencia = Texto(ANode, "ponto_referencia");
  e.Bairro = Texto(ANode, "bairro");
  id.CpfCnpj = foundation::FiltrarDigitos(Texto(ANode, "cpfcnpj"));

  const std::string tipo = Texto(ANode, "tipo");
  if (tipo != "E") {
    Inteiro(ANode, "cidade");  // the TOM code: one that is no number stops the reading
    e.CodigoMunicipio = IbgeDoTomIpm(Texto(ANode, "cidade"));
    e.CEP = Texto(ANode, "cep");
    std::string uf;
    LerMunicipioIbge(InteiroDoTexto(ANode, "cidade", e.CodigoMunicipio), uf, e.xMunicipio);
    if (e.UF.empty()) e.UF = uf;
    if (tipo == "J" || tipo == "2") {
      id.CpfCnpj = foundation::PreencherComZeros(id.CpfCnpj, 14);
      id.Tipo = e.CodigoMunicipio == n.Prestador.Endereco.CodigoMunicipio ? TTipoPessoa::tpPJdoMunicipio
                                                                           : TTipoPessoa::tpPJforaMunicipio;
    } else {
      id.CpfCnpj = foundation::PreencherComZeros(id.CpfCnpj, 11);
      id.Tipo = TTipoPessoa::tpPF;
    }
    id.InscricaoEstadual = Texto(ANode, "ie");
  } else {
    id.DocEstrangeiro = Texto(ANode, "identificador");
    e.UF = Texto(ANode, "estado");
    e.xPais = Texto(ANode, "pais");
    e.xMunicipio = Texto(ANode, "cidade");
  }
  t.Contato.DDD = Texto(ANode, "ddd_fone_comercial");
  t.Contato.Telefone = Texto(ANode, "fone_comercial");
  t.Contato.Email = Texto(ANode, "email");
}

void TNFSeR_IPM::LerPrestador(TNode ANode) {
  if (!ANode) return;
  TDadosPrestador& p = NFSe->Prestador;
  const std::string documento = foundation::FiltrarDigitos(Texto(ANode, "cpfcnpj"));
  p.IdentificacaoPrestador.CpfCnpj = foundation::PreencherComZeros(documento, 14);
  Inteiro(ANode, "cidade");
  p.Endereco.CodigoMunicipio = IbgeDoTomIpm(Texto(ANode, "cidade"));
  std::string uf;
  LerMunicipioIbge(InteiroDoTexto(ANode, "cidade", p.Endereco.CodigoMunicipio), uf, p.Endereco.xMunicipio);
  if (p.Endereco.UF.empty()) p.Endereco.UF = uf;
}

void TNFSeR_IPM::LerItens(TNode ANode) {
  if (!ANode) return;
  TDadosServico& s = NFSe->Servico;
  TValores& v = s.Valores;
  v.ValorIssRetido = 0;
  v.BaseCalculo = 0;
  v.ValorIss = 0;
  v.ValorInss = 0;
  v.Aliquota = 0;
  auto linhas = ANode->Childrens().FindAllAnyNs("lista");
  if (linhas.empty()) linhas = ANode->Childrens().FindAllAnyNs("item");
  // The document's items are the note's (a note read over the RPS it was sent as keeps none of
  // that RPS's items beside them).
  if (!linhas.empty()) s.ItemServico.Clear();
  for (const dfe::TOrvoXmlNode* no : linhas) {
    TItemServicoCollectionItem& item = *s.ItemServico.New();
    item.TribMunPrestador = LerCodigoDoProvedor(no, "tributa_municipio_prestador", &IOrvoNFSeXProvider::StrToSimNao);
    Inteiro(no, "codigo_local_prestacao_servico");
    item.CodMunPrestacao = IbgeDoTomIpm(Texto(no, "codigo_local_prestacao_servico"));
    item.ItemListaServico = ComZerosIpm(Texto(no, "codigo_item_lista_servico"), 4);
    item.xItemListaServico = BuscarDescricaoServico(item.ItemListaServico);
    item.TipoUnidade = LerCodigo(no, "unidade_codigo", UnidadeIpm);
    item.CodigoCnae = ComZerosIpm(Texto(no, "codigo_atividade"), 9);
    item.Quantidade = Decimal10(no, "unidade_quantidade");
    item.ValorUnitario = Decimal10(no, "unidade_valor_unitario");
    item.Descricao = TextoComQuebras(no, "descritivo");
    item.Aliquota = Decimal10(no, "aliquota_item_lista_servico");
    item.SituacaoTributaria = Inteiro(no, "situacao_tributaria");
    item.ValorTributavel = Decimal(no, "valor_tributavel");
    item.ValorDeducoes = Decimal(no, "valor_deducao");
    item.BaseCalculo = item.ValorTributavel;
    item.ValorISSRetido = Decimal(no, "valor_issrf");
    // The layout's own name first; the other spelling some documents carry after it.
    const char* desconto =
        Filho(no, "valor_desconto_incondicional") ? "valor_desconto_incondicional" : "ValorDescontoIncondicional";
    item.DescontoIncondicionado = Decimal(no, desconto);
    if (item.ValorTotal == 0) item.ValorTotal = item.ValorUnitario * item.Quantidade;
    item.ValorISS = item.Aliquota * item.BaseCalculo / 100;

    v.Aliquota = item.Aliquota;
    v.ValorIssRetido += item.ValorISSRetido;
    v.BaseCalculo += item.BaseCalculo;
    v.ValorIss += item.ValorISS;
    v.ValorInss += Decimal(no, "valor_inss");
    item.CodCNO = Texto(no, "cno");
  }
  if (v.ValorIssRetido > 0) v.IssRetido = TnfseSituacaoTributaria::stRetencao;
  if (s.ItemServico.Count() == 0) return;
  // The layout's description is its items' ("descritivo"): the note's, line by line.
  s.Discriminacao = DiscriminacaoDosItens(s.ItemServico);
  const TItemServicoCollectionItem& primeiro = *s.ItemServico.Items(0);
  s.CodigoMunicipio = primeiro.CodMunPrestacao;
  // Both codes were made from TOM codes read strictly above.
  s.MunicipioIncidencia = primeiro.TribMunPrestador == TnfseSimNao::snNao
                              ? InteiroDoTexto(nullptr, "tomador/cidade", NFSe->Tomador.Endereco.CodigoMunicipio)
                              : InteiroDoTexto(nullptr, "codigo_local_prestacao_servico", s.CodigoMunicipio);
  s.MunicipioPrestacaoServico.clear();
  s.xMunicipioIncidencia.clear();
  if (s.MunicipioIncidencia > 0) {
    std::string uf, nome;
    LerMunicipioIbge(s.MunicipioIncidencia, uf, nome);
    s.MunicipioPrestacaoServico = nome + "/" + uf;
    s.xMunicipioIncidencia = s.MunicipioPrestacaoServico;
  }
}

void TNFSeR_IPM::LerNf(TNode ANode) {
  if (!ANode) return;
  TNFSe& n = *NFSe;
  TValores& v = n.Servico.Valores;
  n.Numero = Texto(ANode, "numero");
  n.CodigoVerificacao = Texto(ANode, "codigo_autenticidade");
  if (rtl::Trim(n.CodigoVerificacao).empty()) n.CodigoVerificacao = Texto(ANode, "cod_verificador_autenticidade");
  n.ChaveAcesso = Texto(ANode, "chave_acesso_nfse_nacional");
  n.Link = TextoSemAmp(ANode, "link_nfse");
  n.Competencia = DataIpm(ANode, "data_fato_gerador");
  if (n.Competencia == 0) n.Competencia = DataIpm(ANode, "data_fato");
  if (n.Numero.empty()) {
    n.Numero = Texto(ANode, "numero_nfse");
    n.SeriePrestacao = Texto(ANode, "serie_nfse");
    // Only an NFS-e has its own date: an RPS keeps the issue date its "rps" group gave.
    if (Filho(ANode, "data_nfse")) n.DataEmissao = DataEHora(ANode, "data_nfse", "hora_nfse");
  }
  if (Texto(ANode, "situacao") == "C") {
    n.SituacaoNfse = TStatusNFSe::snCancelado;
  } else {
    n.SituacaoNfse = LerCodigo(ANode, "situacao_codigo_nfse", StrParaStatusNFSe);
  }
  n.OutrasInformacoes = TextoComQuebras(ANode, "observacao");
  v.ValorServicos = Decimal(ANode, "valor_total");
  v.ValorIr = Decimal(ANode, "valor_ir");
  v.ValorInss = Decimal(ANode, "valor_inss");
  v.ValorCsll = Decimal(ANode, "valor_contribuicao_social");
  v.ValorPis = Decimal(ANode, "valor_pis");
  v.ValorCofins = Decimal(ANode, "valor_cofins");
  v.DescontoIncondicionado = Decimal(ANode, "valor_desconto");
  v.RetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll;
  v.ValorLiquidoNfse = v.ValorServicos - (v.RetencoesFederais + v.ValorDeducoes + v.DescontoCondicionado +
                                          v.DescontoIncondicionado + v.ValorIssRetido);
  v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
}

void TNFSeR_IPM::LerFormaPagamento(TNode ANode) {
  if (!ANode) return;
  TCondicaoPagamento& c = NFSe->CondicaoPagamento;
  c.Condicao = LerCodigoDoProvedor(ANode, "tipo_pagamento", &IOrvoNFSeXProvider::StrToCondicaoPag);
  if (TNode parcelas = Filho(ANode, "parcelas")) {
    for (const dfe::TOrvoXmlNode* no : parcelas->Childrens().FindAllAnyNs("parcela")) {
      TParcelasCollectionItem& p = *c.Parcelas.New();
      p.Parcela = Texto(no, "numero");
      p.Valor = Decimal(no, "valor");
      p.DataVencimento = DataIpm(no, "data_vencimento");
    }
  }
  c.QtdParcela = c.Parcelas.Count();
}

}  // namespace orvo::nfse
