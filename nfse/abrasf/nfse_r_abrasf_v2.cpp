// nfse/abrasf/nfse_r_abrasf_v2.cpp — reading ABRASF 2.0x documents: the returned NFS-e with its
// values, parties, cancellation and substitution, and the RPS declaration.
#include "nfse/abrasf/nfse_r_abrasf_v2.h"

#include "foundation/util_strings.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfse {

namespace {

constexpr int kPaisBrasilBacen = 1058;

}  // namespace

// ---- Typed reads ---------------------------------------------------------------------------------

void TNFSeR_ABRASFv2::LerEndereco(TNode A, TEndereco& e, bool AComPais) {
  e.Endereco = Texto(A, "Endereco");
  if (e.Endereco.empty()) e.Endereco = Texto(A, "Logradouro");
  e.Numero = Texto(A, "Numero");
  e.Complemento = Texto(A, "Complemento");
  e.Bairro = Texto(A, "Bairro");
  e.CodigoMunicipio = Texto(A, "CodigoMunicipio");
  e.UF = Texto(A, "Uf");
  if (AComPais) e.CodigoPais = Inteiro(A, "CodigoPais");
  e.CEP = Texto(A, "Cep");
  std::string uf;
  LerMunicipioIbge(CodigoDoMunicipio(e.CodigoMunicipio), uf, e.xMunicipio);
  if (e.UF.empty()) e.UF = uf;
}

// ---- Document --------------------------------------------------------------------------------

bool TNFSeR_ABRASFv2::LerXml() {
  TNode raiz = AbrirXml();
  return FecharXml(tpXML == TtpXML::txmlNFSe ? LerXmlNfse(raiz) : LerXmlRps(raiz));
}

bool TNFSeR_ABRASFv2::LerXmlNfse(TNode ANode) { return LerXmlNfseNoInvolucro(ANode, ""); }

bool TNFSeR_ABRASFv2::LerXmlNfseNoInvolucro(TNode ANode, std::string_view AInvolucro) {
  if (!ANode) return true;
  TNode involucro = AInvolucro.empty() ? nullptr : Filho(ANode, AInvolucro);
  TNode grupo = Filho(involucro ? involucro : ANode, "Nfse");
  ExtrairInfNfse(grupo ? grupo : ANode);
  ExtrairNfseCancelamento(ANode);
  ExtrairNfseSubstituicao(ANode);
  LerCampoLink();
  return true;
}

bool TNFSeR_ABRASFv2::LerXmlRps(TNode ANode) {
  if (!ANode) return true;
  // Not read yet: "Valores" and "Servico" take the retained flag only in this state.
  NFSe->Servico.Valores.IssRetido = TnfseSituacaoTributaria::stNenhum;
  ExtrairInfDeclaracaoPrestacaoServico(ANode);
  return true;
}

// ---- Date and country hooks ---------------------------------------------------------------------

rtl::TDateTime TNFSeR_ABRASFv2::ExtrairDataHoraCancelamento(TNode ANode) { return DataHora(ANode, "DataHora"); }
rtl::TDateTime TNFSeR_ABRASFv2::ExtrairDataHora(TNode ANode) { return DataHora(ANode, "DataHora"); }
rtl::TDateTime TNFSeR_ABRASFv2::ExtrairDataEmissao(TNode ANode) { return DataHora(ANode, "DataEmissao"); }
rtl::TDateTime TNFSeR_ABRASFv2::ExtrairDataEmissaoRps(TNode ANode) { return DataHora(ANode, "DataEmissao"); }
rtl::TDateTime TNFSeR_ABRASFv2::ExtrairCompetencia(TNode ANode) { return Data(ANode, "Competencia"); }
int TNFSeR_ABRASFv2::ExtrairCodigoPaisServico(TNode ANode) { return Inteiro(ANode, "CodigoPais"); }
int TNFSeR_ABRASFv2::ExtrairCodigoPaisEndereco(TNode ANode) { return Inteiro(ANode, "CodigoPais"); }

// ---- NFS-e data ----------------------------------------------------------------------------------

void TNFSeR_ABRASFv2::ExtrairInfNfse(TNode ANode) {
  TNode inf = Filho(ANode, "InfNfse");
  if (!inf) return;
  TNFSe& n = *NFSe;
  n.infNFSe.ID = IdentificadorDe(inf);
  n.Numero = Texto(inf, "Numero");
  n.CodigoVerificacao = Texto(inf, "CodigoVerificacao");
  n.DataEmissao = ExtrairDataEmissao(inf);
  n.NfseSubstituida = Texto(inf, "NfseSubstituida");
  n.OutrasInformacoes = TextoComQuebras(inf, "OutrasInformacoes");
  n.InformacoesComplementares = TextoComQuebras(inf, "InformacoesComplementares");
  n.Link = Texto(inf, "UrlNfse");
  n.Competencia = ExtrairCompetencia(inf);
  bool ok = false;
  n.Servico.Valores.IssRetido = Owner().StrToSituacaoTributaria(ok, Texto(inf, "IssRetido"));
  if (n.Link.empty()) n.Link = Texto(inf, "LinkNota");
  n.Link = foundation::SubstituirTextoRapido(n.Link, "&amp;", "&");
  ExtrairValoresNfse(inf);
  n.DescricaoCodigoTributacaoMunicipio = Texto(inf, "DescricaoCodigoTributacaoMunicípio");
  n.ValorCredito = Decimal(inf, "ValorCredito");
  ExtrairIdentificacaoRps(inf);
  ExtrairServico(inf);
  ExtrairTomador(inf);
  ExtrairPrestadorServico(inf);
  ExtrairEnderecoPrestador(inf, "EnderecoPrestadorServico");
  ExtrairOrgaoGerador(inf);
  ExtrairDeclaracaoPrestacaoServico(inf);
  n.ChaveAcesso = Texto(inf, "ChaveAcesso");
  if (n.ChaveAcesso.empty()) n.ChaveAcesso = n.infNFSe.ID;
  if (n.IdentificacaoRps.Numero.empty()) n.IdentificacaoRps.Numero = Texto(inf, "NumeroRps");
}

void TNFSeR_ABRASFv2::ExtrairValoresNfse(TNode ANode) {
  TNode vn = Filho(ANode, "ValoresNfse");
  if (!vn) return;
  TValoresNfse& valores = NFSe->ValoresNfse;
  TValores& v = NFSe->Servico.Valores;
  valores.BaseCalculo = Decimal(vn, "BaseCalculo");
  valores.Aliquota = AliquotaParaPercentual(Aliquota(vn, "Aliquota"));
  valores.ValorIss = Decimal(vn, "ValorIss");
  valores.ValorLiquidoNfse = Decimal(vn, "ValorLiquidoNfse");
  v.AliquotaIr = Decimal(vn, "AliquotaIr");
  v.AliquotaInss = Decimal(vn, "AliquotaInss");
  v.AliquotaPis = Decimal(vn, "AliquotaPis");
  v.AliquotaCofins = Decimal(vn, "AliquotaCofins");
  v.AliquotaCsll = Decimal(vn, "AliquotaCsll");
  v.AliquotaCpp = Decimal(vn, "AliquotaCpp");
  v.ValorIr = Decimal(vn, "ValorIr");
  v.ValorInss = Decimal(vn, "ValorInss");
  v.ValorPis = Decimal(vn, "ValorPis");
  v.ValorCofins = Decimal(vn, "ValorCofins");
  v.ValorCsll = Decimal(vn, "ValorCsll");
  v.ValorCpp = Decimal(vn, "ValorCpp");
  v.BaseCalculo = valores.BaseCalculo;
  v.Aliquota = valores.Aliquota;
  v.ValorIss = valores.ValorIss;
  v.ValorLiquidoNfse = valores.ValorLiquidoNfse;
  // The declaration's "ValorServicos" replaces it later when present and not 0.
  v.ValorServicos = valores.ValorLiquidoNfse;
}

void TNFSeR_ABRASFv2::ExtrairDeclaracaoPrestacaoServico(TNode ANode) {
  TNode declaracao = Filho(ANode, "DeclaracaoPrestacaoServico");
  if (!declaracao) declaracao = Filho(ANode, "Rps");
  if (declaracao) ExtrairInfDeclaracaoPrestacaoServico(declaracao);
}

// ---- Declaration and RPS ----------------------------------------------------------------------

void TNFSeR_ABRASFv2::ExtrairInfDeclaracaoPrestacaoServico(TNode ANode) {
  if (!ANode) return;
  TNode decl = Filho(ANode, "InfDeclaracaoPrestacaoServico");
  if (!decl) decl = ANode;
  TNFSe& n = *NFSe;
  IOrvoNFSeXProvider& p = Owner();
  bool ok = false;

  ExtrairRps(decl);
  if (n.Competencia == 0) n.Competencia = ExtrairCompetencia(decl);
  ExtrairListaServicos(decl);
  ExtrairServico(decl);
  ExtrairPrestador(decl);
  ExtrairTomador(decl);
  n.DataFatoGerador = Data(decl, "DataFatoGerador");
  ExtrairIntermediario(decl);
  ExtrairConstrucaoCivil(decl);
  n.RegimeEspecialTributacao = p.StrToRegimeEspecialTributacao(ok, Texto(decl, "RegimeEspecialTributacao"));
  const std::string natureza = Texto(decl, "NaturezaOperacao");
  n.NaturezaOperacao =
      natureza.empty() ? TnfseNaturezaOperacao::noNenhum : StrParaNaturezaOperacao(natureza);
  n.OptanteSimplesNacional = p.StrToSimNao(ok, Texto(decl, "OptanteSimplesNacional"));
  n.IncentivadorCultural = p.StrToSimNao(ok, Texto(decl, "IncentivoFiscal"));
  n.DataPagamento = Data(decl, "DataPagamento");
  auto informacoes = [this, decl](std::string_view nome) {
    const std::string texto = foundation::SubstituirTextoRapido(Texto(decl, nome), "&lt;br&gt;", FQuebradeLinha);
    return foundation::SubstituirTextoRapido(texto, FQuebradeLinha, "\r\n");
  };
  if (n.InformacoesComplementares.empty()) n.InformacoesComplementares = informacoes("InformacoesComplementares");
  if (n.OutrasInformacoes.empty()) n.OutrasInformacoes = informacoes("OutrasInformacoes");
}

void TNFSeR_ABRASFv2::ExtrairRps(TNode ANode) {
  if (!ANode) return;
  TNode rps = Filho(ANode, "Rps");
  if (!rps) rps = ANode;
  TNFSe& n = *NFSe;
  bool ok = false;
  ExtrairIdentificacaoRps(rps);
  n.DataEmissaoRps = ExtrairDataEmissaoRps(rps);
  n.StatusRps = Owner().StrToStatusRPS(ok, Texto(rps, "Status"));
  if (n.StatusRps == TStatusRPS::srCancelado) n.SituacaoNfse = TStatusNFSe::snCancelado;
  ExtrairRpsSubstituido(rps);
}

// ---- Parties ---------------------------------------------------------------------------------------

void TNFSeR_ABRASFv2::ExtrairPrestador(TNode ANode) {
  TNode prestador = Filho(ANode, "Prestador");
  if (prestador) ExtrairIdentificacaoPrestador(prestador);
}

void TNFSeR_ABRASFv2::ExtrairIdentificacaoPrestador(TNode ANode) {
  if (!ANode) return;
  TNode id = Filho(ANode, "IdentificacaoPrestador");
  if (!id) id = ANode;
  TDadosPrestador& pr = NFSe->Prestador;
  pr.IdentificacaoPrestador.CpfCnpj = Texto(id, "Cnpj");
  if (pr.IdentificacaoPrestador.CpfCnpj.empty() && Filho(id, "CpfCnpj")) {
    pr.IdentificacaoPrestador.CpfCnpj = CpfCnpjDoGrupo(id);
  }
  pr.IdentificacaoPrestador.InscricaoMunicipal = Texto(id, "InscricaoMunicipal");
  if (pr.RazaoSocial.empty()) pr.RazaoSocial = TextoSemAmp(id, "RazaoSocial");
}

void TNFSeR_ABRASFv2::ExtrairPrestadorServico(TNode ANode) {
  TNode prestador = Filho(ANode, "PrestadorServico");
  if (!prestador) prestador = Filho(ANode, "Prestador");
  if (!prestador) return;
  ExtrairIdentificacaoPrestador(prestador);
  NFSe->Prestador.RazaoSocial = TextoSemAmp(prestador, "RazaoSocial");
  NFSe->Prestador.NomeFantasia = Texto(prestador, "NomeFantasia");
  ExtrairEnderecoPrestador(prestador, "Endereco");
  ExtrairContatoPrestador(prestador);
}

void TNFSeR_ABRASFv2::ExtrairEnderecoPrestador(TNode ANode, std::string_view AEndereco) {
  TNode endereco = Filho(ANode, AEndereco);
  if (!endereco) return;
  LerEndereco(endereco, NFSe->Prestador.Endereco, true);
}

void TNFSeR_ABRASFv2::ExtrairTomador(TNode ANode) {
  TNode tomador = Filho(ANode, "TomadorServico");
  if (!tomador) tomador = Filho(ANode, "Tomador");
  if (!tomador) return;
  NFSe->Tomador.RazaoSocial = TextoSemAmp(tomador, "RazaoSocial");
  NFSe->Tomador.IdentificacaoTomador.Nif = Texto(tomador, "NifTomador");
  ExtrairIdentificacaoTomador(tomador);
  ExtrairEnderecoTomador(tomador);
  ExtrairContatoTomador(tomador);
}

void TNFSeR_ABRASFv2::ExtrairIdentificacaoTomador(TNode ANode) {
  TNode id = Filho(ANode, "IdentificacaoTomador");
  if (!id) return;
  TDadosTomador& t = NFSe->Tomador;
  if (Filho(id, "CpfCnpj")) t.IdentificacaoTomador.CpfCnpj = CpfCnpjDoGrupo(id);
  t.IdentificacaoTomador.InscricaoMunicipal = Texto(id, "InscricaoMunicipal");
  t.IdentificacaoTomador.InscricaoEstadual = Texto(id, "InscricaoEstadual");
  if (t.RazaoSocial.empty()) t.RazaoSocial = TextoSemAmp(id, "RazaoSocial");
  // Layouts that nest address and contact in the identification.
  ExtrairEnderecoTomador(id);
  ExtrairContatoTomador(id);
}

void TNFSeR_ABRASFv2::ExtrairEnderecoTomador(TNode ANode) {
  TEndereco& e = NFSe->Tomador.Endereco;
  if (TNode endereco = Filho(ANode, "Endereco")) {
    LerEndereco(endereco, e, false);
    e.CodigoPais = ExtrairCodigoPaisEndereco(endereco);
  }
  if (TNode exterior = Filho(ANode, "EnderecoExterior")) {
    const std::string completo = Texto(exterior, "EnderecoCompletoExterior");
    if (!completo.empty()) e.Endereco = completo;
    e.CodigoPais = Inteiro(exterior, "CodigoPais");
    if (e.CodigoPais > 0 && e.CodigoPais != kPaisBrasilBacen) e.UF = "EX";
  }
}

void TNFSeR_ABRASFv2::ExtrairIntermediario(TNode ANode) {
  TNode intermediario = Filho(ANode, "Intermediario");
  if (!intermediario) return;
  ExtrairIdentificacaoIntermediario(intermediario);
  NFSe->Intermediario.RazaoSocial = Texto(intermediario, "RazaoSocial");
  NFSe->Intermediario.CodigoMunicipio = Texto(intermediario, "CodigoMunicipio");
}

void TNFSeR_ABRASFv2::ExtrairIdentificacaoIntermediario(TNode ANode) {
  TNode id = Filho(ANode, "IdentificacaoIntermediario");
  if (!id) return;
  if (Filho(id, "CpfCnpj")) NFSe->Intermediario.Identificacao.CpfCnpj = CpfCnpjDoGrupo(id);
  NFSe->Intermediario.Identificacao.InscricaoMunicipal = Texto(id, "InscricaoMunicipal");
}

void TNFSeR_ABRASFv2::ExtrairConstrucaoCivil(TNode ANode) { LerConstrucaoCivil(ANode); }

// ---- Service and values ------------------------------------------------------------------------

void TNFSeR_ABRASFv2::ExtrairServico(TNode ANode) {
  TNode s = Filho(ANode, "Servico");
  if (!s) return;
  if (TNode dados = Filho(s, "tcDadosServico")) s = dados;
  TDadosServico& servico = NFSe->Servico;
  IOrvoNFSeXProvider& p = Owner();
  bool ok = false;

  ExtrairValores(s);
  std::string codigo = Texto(s, "ItemListaServico");
  if (codigo.empty()) codigo = foundation::FiltrarDigitos(Texto(s, "CodigoTributacaoMunicipio"));
  const std::string responsavel = Texto(s, "ResponsavelRetencao");
  servico.ResponsavelRetencao =
      responsavel.empty() ? TnfseResponsavelRetencao::rtNenhum : p.StrToResponsavelRetencao(ok, responsavel);
  servico.ItemListaServico = PadronizarItemServico(codigo);
  servico.xItemListaServico = BuscarDescricaoServico(servico.ItemListaServico);
  servico.CodigoCnae = Texto(s, "CodigoCnae");
  servico.CodigoTributacaoMunicipio = Texto(s, "CodigoTributacaoMunicipio");
  servico.CodigoServicoNacional = Texto(s, "CodigoServicoNacional");
  servico.CodigoNBS = Texto(s, "CodigoNbs");
  servico.Discriminacao = TextoComQuebras(s, "Discriminacao");
  servico.CodigoMunicipio = Texto(s, "CodigoMunicipio");
  if (servico.CodigoMunicipio.empty()) servico.CodigoMunicipio = Texto(s, "MunicipioPrestacaoServico");
  servico.MunicipioPrestacaoServico.clear();
  if (!servico.CodigoMunicipio.empty()) {
    servico.MunicipioPrestacaoServico = NomeComUF(CodigoDoMunicipio(servico.CodigoMunicipio));
  }
  servico.CodigoPais = ExtrairCodigoPaisServico(s);
  servico.ExigibilidadeISS = p.StrToExigibilidadeISS(ok, Texto(s, "ExigibilidadeISS"));
  servico.IdentifNaoExigibilidade = Texto(s, "IdentifNaoExigibilidade");
  servico.MunicipioIncidencia = Inteiro(s, "MunicipioIncidencia");
  servico.xMunicipioIncidencia = servico.MunicipioIncidencia > 0 ? NomeComUF(servico.MunicipioIncidencia) : "";
  servico.NumeroProcesso = Texto(s, "NumeroProcesso");
  if (servico.Valores.IssRetido == TnfseSituacaoTributaria::stNenhum) {
    servico.Valores.IssRetido = p.StrToSituacaoTributaria(ok, Texto(s, "IssRetido"));
  }
  CalcularValoresDerivados(true);
  NFSe->TipoRecolhimento = p.SituacaoTributariaDescricao(servico.Valores.IssRetido);
}

void TNFSeR_ABRASFv2::ExtrairValores(TNode ANode) {
  TNode valores = Filho(ANode, "Valores");
  if (!valores) return;
  TValores& v = NFSe->Servico.Valores;
  TValoresNfse& vn = NFSe->ValoresNfse;
  IOrvoNFSeXProvider& p = Owner();
  bool ok = false;
  // What the NFS-e level read first stands over the declaration: these are read only while 0.
  auto seZero = [this, valores](double& campo, std::string_view nome) {
    if (campo == 0) campo = Decimal(valores, nome);
  };

  v.ValorServicos = Decimal(valores, "ValorServicos");
  if (v.ValorServicos == 0) v.ValorServicos = v.ValorLiquidoNfse;
  v.ValorDeducoes = Decimal(valores, "ValorDeducoes");
  struct Federal {
    const char* aliquota;
    const char* retido;
    const char* valor;
    double TValores::* campoAliquota;
    TnfseSimNao TValores::* campoRetido;
    double TValores::* campoValor;
  };
  static const Federal kFederais[] = {
      {"AliquotaPis", "RetidoPis", "ValorPis", &TValores::AliquotaPis, &TValores::RetidoPis, &TValores::ValorPis},
      {"AliquotaCofins", "RetidoCofins", "ValorCofins", &TValores::AliquotaCofins, &TValores::RetidoCofins,
       &TValores::ValorCofins},
      {"AliquotaInss", "RetidoInss", "ValorInss", &TValores::AliquotaInss, &TValores::RetidoInss,
       &TValores::ValorInss},
      {"AliquotaIr", "RetidoIr", "ValorIr", &TValores::AliquotaIr, &TValores::RetidoIr, &TValores::ValorIr},
      {"AliquotaCsll", "RetidoCsll", "ValorCsll", &TValores::AliquotaCsll, &TValores::RetidoCsll,
       &TValores::ValorCsll},
  };
  auto federal = [&](const Federal& f) {
    seZero(v.*f.campoAliquota, f.aliquota);
    v.*f.campoRetido = p.StrToSimNao(ok, Texto(valores, f.retido));
    seZero(v.*f.campoValor, f.valor);
  };
  for (const Federal& f : kFederais) federal(f);
  seZero(v.ValorIss, "ValorIss");
  federal({"AliquotaCpp", "RetidoCpp", "ValorCpp", &TValores::AliquotaCpp, &TValores::RetidoCpp, &TValores::ValorCpp});
  v.OutrasRetencoes = Decimal(valores, "OutrasRetencoes");
  v.ValorTotalTributos = Decimal(valores, "ValorTotTributos");
  if (vn.BaseCalculo == 0) {
    v.BaseCalculo = Decimal(valores, "BaseCalculo");
    vn.BaseCalculo = v.BaseCalculo;
  }
  if (vn.ValorIss == 0) vn.ValorIss = v.ValorIss;
  if (v.Aliquota == 0) v.Aliquota = Aliquota(valores, "Aliquota");
  v.Aliquota = AliquotaParaPercentual(v.Aliquota);
  if (vn.ValorLiquidoNfse == 0) {
    v.ValorLiquidoNfse = Decimal(valores, "ValorLiquidoNfse");
    vn.ValorLiquidoNfse = v.ValorLiquidoNfse;
  }
  v.DescontoCondicionado = Decimal(valores, "DescontoCondicionado");
  v.DescontoIncondicionado = Decimal(valores, "DescontoIncondicionado");
  if (v.IssRetido == TnfseSituacaoTributaria::stNenhum) {
    v.IssRetido = p.StrToSituacaoTributaria(ok, Texto(valores, "IssRetido"));
  }
  seZero(v.ValorTaxaTurismo, "ValorTTS");
}

void TNFSeR_ABRASFv2::ExtrairListaServicos(TNode ANode) {
  if (TNode lista = Filho(ANode, "ListaServicos")) ExtrairItemServico(lista);
}

void TNFSeR_ABRASFv2::ExtrairItemServico(TNode ANode) {
  if (!ANode) return;
  TDadosServico& servico = NFSe->Servico;
  IOrvoNFSeXProvider& p = Owner();
  bool ok = false;
  for (TNode s : ANode->Childrens().FindAllAnyNs("Servico")) {
    TItemServicoCollectionItem& item = *servico.ItemServico.New();
    item.Quantidade = 1;
    if (TNode valores = Filho(s, "Valores")) {
      item.ValorUnitario = Decimal(valores, "ValorServicos");
      item.ValorDeducoes = Decimal(valores, "ValorDeducoes");
      item.ValorISS = Decimal(valores, "ValorIss");
      item.Aliquota = AliquotaParaPercentual(Aliquota(valores, "Aliquota"));
      item.BaseCalculo = Decimal(valores, "BaseCalculo");
    }
    item.ValorTotal = item.Quantidade * item.ValorUnitario;
    item.ItemListaServico = PadronizarItemServico(Texto(s, "ItemListaServico"));
    item.CodigoCnae = Texto(s, "CodigoCnae");
    item.Descricao = TextoComQuebras(s, "Discriminacao");

    // The note's service takes these from each listed service: the last one wins.
    servico.xItemListaServico = BuscarDescricaoServico(servico.ItemListaServico);
    servico.CodigoTributacaoMunicipio = Texto(s, "CodigoTributacaoMunicipio");
    servico.CodigoServicoNacional = Texto(s, "CodigoServicoNacional");
    servico.CodigoNBS = Texto(s, "CodigoNbs");
    servico.CodigoMunicipio = Texto(s, "CodigoMunicipio");
    servico.CodigoPais = Inteiro(s, "CodigoPais");
    servico.ExigibilidadeISS = p.StrToExigibilidadeISS(ok, Texto(s, "ExigibilidadeISS"));
    servico.MunicipioIncidencia = Inteiro(s, "MunicipioIncidencia");
    servico.NumeroProcesso = Texto(s, "NumeroProcesso");
    servico.InfAdicional = Texto(s, "InfAdicional");
    servico.Valores.IssRetido = p.StrToSituacaoTributaria(ok, Texto(s, "IssRetido"));
    CalcularValoresDerivados(false);
  }
}

void TNFSeR_ABRASFv2::CalcularValoresDerivados(bool AComTaxaTurismo) {
  TValores& v = NFSe->Servico.Valores;
  if (v.IssRetido == TnfseSituacaoTributaria::stRetencao) {
    v.ValorIssRetido = v.ValorIss;
    v.ValorIss = 0;
  } else {
    v.ValorIssRetido = 0;
  }
  v.RetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll + v.ValorCpp;
  const double liquido = v.ValorServicos - v.RetencoesFederais - v.OutrasRetencoes - v.ValorIssRetido -
                         v.DescontoIncondicionado - v.DescontoCondicionado;
  // A smaller non-zero net value that came in the document stays.
  if (v.ValorLiquidoNfse == 0 || v.ValorLiquidoNfse > liquido) v.ValorLiquidoNfse = liquido;
  v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
  if (AComTaxaTurismo) v.ValorTotalNotaFiscal += v.ValorTaxaTurismo;
}

// ---- Cancellation and substitution ------------------------------------------------------------

void TNFSeR_ABRASFv2::ExtrairNfseCancelamento(TNode ANode) {
  if (TNode cancelamento = Filho(ANode, "NfseCancelamento")) ExtrairConfirmacaoCancelamento(cancelamento);
}

void TNFSeR_ABRASFv2::ExtrairConfirmacaoCancelamento(TNode ANode) {
  TNode confirmacao = Filho(ANode, "Confirmacao");
  if (!confirmacao) return;
  TNFSe& n = *NFSe;
  const dfe::TOrvoXmlAttribute* id = confirmacao->Attributes().GetItem("Id");
  n.NfseCancelamento.ID = id ? rtl::Trim(id->Content()) : std::string();
  ExtrairPedidoCancelamento(confirmacao);
  ExtrairInfConfirmacaoCancelamento(confirmacao);
  n.NfseCancelamento.DataHora = ExtrairDataHoraCancelamento(confirmacao);
  if (n.NfseCancelamento.DataHora > 0 || n.StatusRps == TStatusRPS::srCancelado) {
    n.SituacaoNfse = TStatusNFSe::snCancelado;
  }
}

void TNFSeR_ABRASFv2::ExtrairPedidoCancelamento(TNode ANode) {
  if (TNode pedido = Filho(ANode, "Pedido")) ExtrairInfPedidoCancelamento(pedido);
}

void TNFSeR_ABRASFv2::ExtrairInfPedidoCancelamento(TNode ANode) {
  TNode inf = Filho(ANode, "InfPedidoCancelamento");
  if (!inf) return;
  ExtrairIdentificacaoNfse(inf);
  NFSe->NfseCancelamento.Pedido.CodigoCancelamento = Texto(inf, "CodigoCancelamento");
}

void TNFSeR_ABRASFv2::ExtrairIdentificacaoNfse(TNode ANode) {
  TNode id = Filho(ANode, "IdentificacaoNfse");
  if (!id) return;
  TIdentificacaoNfse& nfse = NFSe->NfseCancelamento.Pedido.IdentificacaoNfse;
  nfse.Numero = Texto(id, "Numero");
  nfse.Cnpj = Texto(id, "Cnpj");
  if (nfse.Cnpj.empty()) nfse.Cnpj = CpfCnpjDoGrupo(id);
  nfse.InscricaoMunicipal = Texto(id, "InscricaoMunicipal");
  nfse.CodigoMunicipio = Texto(id, "CodigoMunicipio");
}

void TNFSeR_ABRASFv2::ExtrairInfConfirmacaoCancelamento(TNode ANode) {
  TNFSe& n = *NFSe;
  n.SituacaoNfse = TStatusNFSe::snNormal;
  TNode inf = Filho(ANode, "InfConfirmacaoCancelamento");
  if (!inf) return;
  n.NfseCancelamento.Sucesso = rtl::Utf8LowerCase(Texto(inf, "Sucesso")) == "true";
  n.NfseCancelamento.DataHora = ExtrairDataHora(inf);
  if (n.NfseCancelamento.DataHora > 0) n.SituacaoNfse = TStatusNFSe::snCancelado;
}

}  // namespace orvo::nfse
