// nfse/abrasf/nfse_w_abrasf_v1.cpp — the ABRASF 1.00 RPS: identification and codes, service and
// values, provider, taker, intermediary and construction work.
#include "nfse/abrasf/nfse_w_abrasf_v1.h"

#include "foundation/util_strings.h"
#include "platform/rtl/date_time.h"

namespace orvo::nfse {

using enum TOrvoTipoCampo;

namespace {

constexpr std::string_view kMunicipioNoExterior = "9999999";

void Anexar(dfe::TOrvoXmlNode& ANo, TNFSeWClass::TNode AFilho) { ANo.AppendChild(std::move(AFilho)); }

void AnexarLista(dfe::TOrvoXmlNode& ANo, std::vector<TNFSeWClass::TNode> AElementos) {
  for (TNFSeWClass::TNode& elemento : AElementos) Anexar(ANo, std::move(elemento));
}

int16_t Ocorr(int32_t AValor) { return static_cast<int16_t>(AValor); }

}  // namespace

// ---- Set-up and document -------------------------------------------------------------------

void TNFSeW_ABRASFv1::AjustarOpcoesGravacao() {
  TNFSeWClass::AjustarOpcoesGravacao();
  using W = TNFSeW_ABRASFv1;
  for (int32_t W::* opcao :
       {&W::NrOcorrComplTomador, &W::NrOcorrFoneTomador, &W::NrOcorrEmailTomador, &W::NrOcorrOutrasRet,
        &W::NrOcorrAliquota, &W::NrOcorrValorPis, &W::NrOcorrValorCofins, &W::NrOcorrValorInss, &W::NrOcorrValorIr,
        &W::NrOcorrValorCsll, &W::NrOcorrValorIss, &W::NrOcorrBaseCalc, &W::NrOcorrDescIncond, &W::NrOcorrDescCond,
        &W::NrOcorrValLiq, &W::NrOcorrCodigoCnae, &W::NrOcorrCodTribMun, &W::NrOcorrInscMunTomador,
        &W::NrOcorrCodigoPaisTomador, &W::NrOcorrValorDeducoes, &W::NrOcorrValorISSRetido_1,
        &W::NrOcorrRegimeEspecialTributacao}) {
    this->*opcao = 0;
  }
  for (int32_t W::* opcao :
       {&W::NrOcorrOptanteSN, &W::NrOcorrIncentCult, &W::NrOcorrStatus, &W::NrOcorrNaturezaOperacao}) {
    this->*opcao = 1;
  }
  for (int32_t W::* opcao : {&W::NrOcorrValorISSRetido_2, &W::NrOcorrValorTotalRecebido, &W::NrOcorrInscEstTomador,
                             &W::NrOcorrOutrasInformacoes, &W::NrOcorrInformacoesComplemetares}) {
    this->*opcao = -1;
  }
  GerarTagTomadorMesmoVazia = false;
  GerarAtividadeEventoAposConstrucaoCivil = false;
}

bool TNFSeW_ABRASFv1::GerarXml() {
  ListaDeAlertas.Clear();
  Document().Clear();
  TNode raiz = NovoElemento("Rps");
  // An empty namespace is not declared at all: the RPS then has none.
  const std::string& ns = Owner().ConfigMsgDados().XmlRps.xmlns;
  if (!ns.empty()) raiz->SetNamespace(ns, PrefixoPadrao);
  dfe::TOrvoXmlNode* rps = raiz.get();
  Document().SetRoot(std::move(raiz));

  if (FormatoDiscriminacao != TFormatoDiscriminacao::fdNenhum) MontarDiscriminacao();
  Anexar(*rps, GravarInfRps());
  return true;
}

std::string TNFSeW_ABRASFv1::ComQuebraDoProvedor(const std::string& ATexto) {
  const std::string& quebra = Owner().ConfigGeral().QuebradeLinha;
  // A real line break, too, becomes the provider's text: left to the field writer it would become
  // the configured one, which the reader does not turn back.
  return foundation::TrocarQuebrasDeLinha(foundation::SubstituirTextoRapido(ATexto, Opcoes().QuebraLinha, quebra),
                                          quebra);
}

// ---- "InfRps" ----------------------------------------------------------------------------------

TNFSeWClass::TNode TNFSeW_ABRASFv1::GravarInfRps() {
  TNode no = NovoElemento("InfRps");
  DefinirIdRps();
  const std::string& identificador = Owner().ConfigGeral().Identificador;
  if (!identificador.empty()) no->SetAttribute(identificador, NFSe->InfID.ID);

  TNFSe& n = *NFSe;
  IOrvoNFSeXProvider& p = Owner();
  Anexar(*no, GravarIdentificacaoRps());
  Anexar(*no, GerarCampo(FormatoEmissao, "#4", "DataEmissao", 19, 19, 1, rtl::VarFromDateTime(n.DataEmissao),
                         "Data e Hora de Emissão"));
  Anexar(*no, GerarCampo(tcStr, "#5", "NaturezaOperacao", 1, 3, Ocorr(NrOcorrNaturezaOperacao),
                         NaturezaOperacaoParaStr(n.NaturezaOperacao), "Indicador de Natureza de Operação"));
  if (n.RegimeEspecialTributacao != TnfseRegimeEspecialTributacao::retNenhum) {
    Anexar(*no, GerarCampo(tcStr, "#6", "RegimeEspecialTributacao", 1, 1, Ocorr(NrOcorrRegimeEspecialTributacao),
                           p.RegimeEspecialTributacaoToStr(n.RegimeEspecialTributacao),
                           "Regime Especial de Tributação do ISSQN"));
  }
  Anexar(*no, GerarCampo(tcStr, "#7", "OptanteSimplesNacional", 1, 1, Ocorr(NrOcorrOptanteSN),
                         p.SimNaoToStr(n.OptanteSimplesNacional), "Indicador do Optante pelo Simples Nacional"));
  Anexar(*no, GerarCampo(tcStr, "#8", "IncentivadorCultural", 1, 1, Ocorr(NrOcorrIncentCult),
                         p.SimNaoToStr(n.IncentivadorCultural), "Indicador de Incentivador Cultural"));
  const auto outrasInformacoes = [&] {
    return GerarCampo(tcStr, "#11", "OutrasInformacoes", 1, 255, Ocorr(NrOcorrOutrasInformacoes),
                      ComQuebraDoProvedor(n.OutrasInformacoes), "Outras Informações");
  };
  if (GerarOutrasInformacoesAntesDoStatus) Anexar(*no, outrasInformacoes());
  Anexar(*no, GerarCampo(tcStr, "#9", "Status", 1, 1, Ocorr(NrOcorrStatus), p.StatusRPSToStr(n.StatusRps),
                         "Indicador de Status"));
  if (!GerarOutrasInformacoesAntesDoStatus) Anexar(*no, outrasInformacoes());

  Anexar(*no, GravarRpsSubstituido());
  Anexar(*no, GravarServico());
  Anexar(*no, GravarPrestador());
  Anexar(*no, GravarTomador());
  Anexar(*no, GravarIntermediario());
  Anexar(*no, GravarDestinatario());
  Anexar(*no, GravarImovel());
  if (!GerarCondicaoPagamentoAposConstrucaoCivil) Anexar(*no, GravarCondicaoPagamento());
  Anexar(*no, GravarConstrucaoCivil());
  if (GerarCondicaoPagamentoAposConstrucaoCivil) Anexar(*no, GravarCondicaoPagamento());
  if (GerarAtividadeEventoAposConstrucaoCivil) Anexar(*no, GravarEvento());
  Anexar(*no, GravarExportacao());
  return no;
}

TNFSeWClass::TNode TNFSeW_ABRASFv1::GravarIdentificacaoRps() {
  TNode no = NovoElemento("IdentificacaoRps");
  const TIdentificacaoRps& id = NFSe->IdentificacaoRps;
  Anexar(*no, GerarCampo(tcStr, "#1", "Numero", 1, 15, 1, foundation::FiltrarDigitos(id.Numero), "Numero do RPS"));
  Anexar(*no, GerarCampo(tcStr, "#2", "Serie", 1, 5, 1, id.Serie, "Serie do RPS"));
  Anexar(*no, GerarCampo(tcStr, "#3", "Tipo", 1, 1, 1, Owner().TipoRPSToStr(id.Tipo), "Tipo do RPS"));
  return no;
}

TNFSeWClass::TNode TNFSeW_ABRASFv1::GravarRpsSubstituido() {
  const TIdentificacaoRps& sub = NFSe->RpsSubstituido;
  if (sub.Numero.empty()) return nullptr;
  TNode no = NovoElemento("RpsSubstituido");
  Anexar(*no, GerarCampo(tcStr, "#1", "Numero", 1, 15, 1, foundation::FiltrarDigitos(sub.Numero),
                         "Numero do RPS Substituido"));
  Anexar(*no, GerarCampo(tcStr, "#2", "Serie", 1, 5, 1, sub.Serie, "Serie do RPS Substituido"));
  Anexar(*no, GerarCampo(tcStr, "#3", "Tipo", 1, 1, 1, Owner().TipoRPSToStr(sub.Tipo), "Tipo do RPS Substituido"));
  return no;
}

// ---- Service and values ------------------------------------------------------------------------

TNFSeWClass::TNode TNFSeW_ABRASFv1::GravarServico() {
  TNode no = NovoElemento("Servico");
  const TDadosServico& s = NFSe->Servico;
  Anexar(*no, GravarValores());
  Anexar(*no, GerarCampo(tcStr, "#29", "ItemListaServico", 1, 5, Ocorr(NrOcorrItemListaServico),
                         AplicarFormatoItemServico(s.ItemListaServico, FormatoItemListaServico),
                         "Código do Item da Lista Prestação de Serviços"));
  Anexar(*no, GerarCampo(tcStr, "#30", "CodigoCnae", 1, 7, Ocorr(NrOcorrCodigoCnae),
                         foundation::FiltrarDigitos(s.CodigoCnae), "Classificação Nacional de Atividades Econômicas"));
  Anexar(*no, GerarCampo(tcStr, "#31", "CodigoTributacaoMunicipio", 1, 20, Ocorr(NrOcorrCodTribMun),
                         s.CodigoTributacaoMunicipio, "Codigo de tributação pelo ISSQN do municipio"));
  Anexar(*no, GerarCampo(tcStr, "#32", "Discriminacao", 1, 2000, 1, ComQuebraDoProvedor(s.Discriminacao),
                         "Discriminação do Serviço"));
  Anexar(*no, GerarCampo(tcStr, "#", "InformacoesComplementares", 1, 255, Ocorr(NrOcorrInformacoesComplemetares),
                         ComQuebraDoProvedor(NFSe->InformacoesComplementares), ""));
  Anexar(*no, GravarCodigoMunicipioServico());
  AnexarLista(*no, GravarItensServico());
  return no;
}

TNFSeWClass::TNode TNFSeW_ABRASFv1::GravarCodigoMunicipioServico() {
  return GerarCampo(tcStr, "#33", "CodigoMunicipio", 1, 7, 1, foundation::FiltrarDigitos(NFSe->Servico.CodigoMunicipio),
                    "Código IBGE do município");
}

TNFSeWClass::TNode TNFSeW_ABRASFv1::GravarValores() {
  TNode no = NovoElemento("Valores");
  const TValores& v = NFSe->Servico.Valores;
  auto dinheiro = [this, &no](const char* id, const char* tag, int32_t ocorrencia, double valor, const char* rotulo) {
    Anexar(*no, GerarCampo(tcDe2, id, tag, 1, 15, Ocorr(ocorrencia), valor, rotulo));
  };
  dinheiro("#13", "ValorServicos", 1, v.ValorServicos, "Valor do Serviço");
  dinheiro("#14", "ValorDeducoes", NrOcorrValorDeducoes, v.ValorDeducoes, "Valor das deduções para ISSQN");
  dinheiro("#14", "ValorTotalRecebido", NrOcorrValorTotalRecebido, v.ValorTotalRecebido,
           "Valor Total Recebido");
  dinheiro("#15", "ValorPis", NrOcorrValorPis, v.ValorPis, "Valor do PIS");
  dinheiro("#16", "ValorCofins", NrOcorrValorCofins, v.ValorCofins, "Valor do COFINS");
  dinheiro("#17", "ValorInss", NrOcorrValorInss, v.ValorInss, "Valor do INSS");
  dinheiro("#18", "ValorIr", NrOcorrValorIr, v.ValorIr, "Valor do IR");
  dinheiro("#19", "ValorCsll", NrOcorrValorCsll, v.ValorCsll, "Valor do CSLL");
  Anexar(*no, GerarCampo(tcStr, "#20", "IssRetido", 1, 1, 1, Owner().SituacaoTributariaToStr(v.IssRetido),
                         "Indicador de ISS Retido"));
  dinheiro("#21", "ValorIss", NrOcorrValorIss, v.ValorIss, "Valor do Imposto sobre Serviço");
  dinheiro("#22", "ValorIssRetido", NrOcorrValorISSRetido_1, v.ValorIssRetido, "Valor do ISS Retido");
  dinheiro("#23", "OutrasRetencoes", NrOcorrOutrasRet, v.OutrasRetencoes, "Valor de Outras Retenções");
  dinheiro("#24", "BaseCalculo", NrOcorrBaseCalc, v.BaseCalculo, "Valor da Base de Cálculo do ISSQN");
  Anexar(*no, GerarCampo(FormatoAliq, "#25", "Aliquota", 1, 5, Ocorr(NrOcorrAliquota),
                         AjustarAliquota(DivAliq100, v.Aliquota), "Alíquota"));
  dinheiro("#26", "ValorLiquidoNfse", NrOcorrValLiq, v.ValorLiquidoNfse, "Valor Liquido da NFS-e");
  dinheiro("#22", "ValorIssRetido", NrOcorrValorISSRetido_2, v.ValorIssRetido, "Valor do ISS Retido");
  dinheiro("#27", "DescontoIncondicionado", NrOcorrDescIncond, v.DescontoIncondicionado,
           "Valor Desconto Incondicionado");
  dinheiro("#28", "DescontoCondicionado", NrOcorrDescCond, v.DescontoCondicionado, "Valor Desconto Condicionado");
  return no;
}

// ---- Provider ----------------------------------------------------------------------------------

TNFSeWClass::TNode TNFSeW_ABRASFv1::GravarPrestador() {
  TNode no = NovoElemento("Prestador");
  const TIdentificacao& id = NFSe->Prestador.IdentificacaoPrestador;
  Anexar(*no, GravarCnpj(id.CpfCnpj));
  Anexar(*no, GerarCampo(tcStr, "#35", "InscricaoMunicipal", 1, 15, 0, id.InscricaoMunicipal, "Inscrição Municipal"));
  return no;
}

// ---- Taker -------------------------------------------------------------------------------------

TNFSeWClass::TNode TNFSeW_ABRASFv1::GravarTomador() {
  const TDadosTomador& t = NFSe->Tomador;
  // A municipal registration alone does not make a taker.
  if (t.IdentificacaoTomador.CpfCnpj.empty() && t.RazaoSocial.empty() && t.Endereco.Endereco.empty() &&
      t.Contato.Telefone.empty() && t.Contato.Email.empty()) {
    return GerarTagTomadorMesmoVazia ? NovoElemento("Tomador") : nullptr;
  }
  TNode no = NovoElemento("Tomador");
  if (!t.IdentificacaoTomador.CpfCnpj.empty() || !t.IdentificacaoTomador.InscricaoMunicipal.empty()) {
    Anexar(*no, GravarIdentificacaoTomador());
  }
  Anexar(*no, GerarCampo(tcStr, "#38", "RazaoSocial", 1, 115, 0, t.RazaoSocial, "Razão social ou Nome"));
  Anexar(*no, GravarEndereco());
  Anexar(*no, GravarContato());
  return no;
}

TNFSeWClass::TNode TNFSeW_ABRASFv1::GravarIdentificacaoTomador() {
  TNode no = NovoElemento("IdentificacaoTomador");
  const TIdentificacao& id = NFSe->Tomador.IdentificacaoTomador;
  if (!id.CpfCnpj.empty()) Anexar(*no, GravarCpfCnpj(id.CpfCnpj));
  Anexar(*no, GerarCampo(tcStr, "#37", "InscricaoMunicipal", 1, 15, Ocorr(NrOcorrInscMunTomador), id.InscricaoMunicipal,
                         "Inscrição Municipal"));
  Anexar(*no, GerarCampo(tcStr, "#38", "InscricaoEstadual", 1, 20, Ocorr(NrOcorrInscEstTomador), id.InscricaoEstadual,
                         "Inscrição Estadual"));
  Anexar(*no, GerarCampo(tcStr, "#39", "Nif", 1, 40, 0, id.Nif, "NIF"));
  return no;
}

TNFSeWClass::TNode TNFSeW_ABRASFv1::GravarEndereco() {
  const TEndereco& e = NFSe->Tomador.Endereco;
  // A complement alone does not make an address.
  if (e.Endereco.empty() && e.Numero.empty() && e.Bairro.empty() && e.CodigoMunicipio.empty() && e.UF.empty() &&
      e.CEP.empty()) {
    return nullptr;
  }
  TNode no = NovoElemento("Endereco");
  Anexar(*no, GerarCampo(tcStr, "#39", "Endereco", 1, 125, 0, e.Endereco, "Logradouro"));
  Anexar(*no, GerarCampo(tcStr, "#40", "Numero", 1, 10, 0, e.Numero, "Número do Logradouro"));
  Anexar(*no, GerarCampo(tcStr, "#41", "Complemento", 1, 60, Ocorr(NrOcorrComplTomador), e.Complemento, "Complemento"));
  Anexar(*no, GerarCampo(tcStr, "#42", "Bairro", 1, 60, 0, e.Bairro, "Bairro"));
  AnexarLista(*no, GravarMunicipioTomador());
  Anexar(*no, GerarCampo(tcStr, "#45", "Cep", 8, 8, 0, foundation::FiltrarDigitos(e.CEP), "CEP"));
  return no;
}

std::vector<TNFSeWClass::TNode> TNFSeW_ABRASFv1::GravarMunicipioTomador() {
  const TEndereco& e = NFSe->Tomador.Endereco;
  const std::string municipio = foundation::FiltrarDigitos(e.CodigoMunicipio);
  std::vector<TNode> elementos;
  elementos.push_back(GerarCampo(tcStr, "#43", "CodigoMunicipio", 7, 7, 0, municipio, "Código IBGE do município"));
  elementos.push_back(GerarCampo(tcStr, "#44", "Uf", 2, 2, 0, e.UF, "Sigla da UF"));
  // The country belongs to a taker abroad only, unless the municipality always asks for it.
  if (municipio == kMunicipioNoExterior || NrOcorrCodigoPaisTomador == 1) {
    elementos.push_back(GerarCampo(tcInt, "#45", "CodigoPais", 4, 4, Ocorr(NrOcorrCodigoPaisTomador), e.CodigoPais,
                                   "Código do País"));
  } else {
    elementos.push_back(nullptr);
  }
  return elementos;
}

TNFSeWClass::TNode TNFSeW_ABRASFv1::GravarContato() {
  const TContato& c = NFSe->Tomador.Contato;
  if (c.Telefone.empty() && c.Email.empty()) return nullptr;
  TNode no = NovoElemento("Contato");
  Anexar(*no, GerarCampo(tcStr, "#46", "Telefone", 1, 11, Ocorr(NrOcorrFoneTomador),
                         foundation::FiltrarDigitos(c.Telefone), "Telefone"));
  Anexar(*no, GerarCampo(tcStr, "#47", "Email", 1, 80, Ocorr(NrOcorrEmailTomador), c.Email, "Endereço de E-mail"));
  return no;
}

// ---- Intermediary and construction work ----------------------------------------------------

TNFSeWClass::TNode TNFSeW_ABRASFv1::GravarIntermediario() {
  const TDadosIntermediario& i = NFSe->Intermediario;
  if (i.RazaoSocial.empty() && i.Identificacao.CpfCnpj.empty()) return nullptr;
  TNode no = NovoElemento("IntermediarioServico");
  Anexar(*no, GerarCampo(tcStr, "#48", "RazaoSocial", 1, 115, 1, i.RazaoSocial, "Razão social ou Nome"));
  Anexar(*no, GravarCpfCnpj(i.Identificacao.CpfCnpj));
  Anexar(*no, GerarCampo(tcStr, "#50", "InscricaoMunicipal", 1, 15, 0, i.Identificacao.InscricaoMunicipal,
                         "Inscrição Municipal"));
  return no;
}

TNFSeWClass::TNode TNFSeW_ABRASFv1::GravarConstrucaoCivil() {
  const TDadosConstrucaoCivil& cc = NFSe->ConstrucaoCivil;
  if (cc.CodigoObra.empty()) return nullptr;
  TNode no = NovoElemento("ConstrucaoCivil");
  Anexar(*no, GerarCampo(tcStr, "#51", "CodigoObra", 1, 15, 1, cc.CodigoObra, "Código da Obra"));
  Anexar(*no, GerarCampo(tcStr, "#52", "Art", 1, 15, 1, cc.Art, "Arte"));
  return no;
}

// ---- Hooks the base leaves empty, for the municipal writers ------------------------------------

std::vector<TNFSeWClass::TNode> TNFSeW_ABRASFv1::GravarItensServico() { return {}; }
TNFSeWClass::TNode TNFSeW_ABRASFv1::GravarEvento() { return nullptr; }
TNFSeWClass::TNode TNFSeW_ABRASFv1::GravarEnderecoEvento() { return nullptr; }
TNFSeWClass::TNode TNFSeW_ABRASFv1::GravarEndExtEvento() { return nullptr; }
TNFSeWClass::TNode TNFSeW_ABRASFv1::GravarCondicaoPagamento() { return nullptr; }
std::vector<TNFSeWClass::TNode> TNFSeW_ABRASFv1::GravarParcelas() { return {}; }
TNFSeWClass::TNode TNFSeW_ABRASFv1::GravarDestinatario() { return nullptr; }
TNFSeWClass::TNode TNFSeW_ABRASFv1::GravarImovel() { return nullptr; }
TNFSeWClass::TNode TNFSeW_ABRASFv1::GravarExportacao() { return nullptr; }

}  // namespace orvo::nfse
