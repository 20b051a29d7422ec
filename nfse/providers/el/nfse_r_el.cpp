// nfse/providers/el/nfse_r_el.cpp — EL's RPS and NFS-e documents into the note.
#include "nfse/providers/el/nfse_r_el.h"

#include <cmath>
#include <stdexcept>

#include "dfe/xml/xml_document.h"
#include "foundation/util_strings.h"

namespace orvo::nfse {

namespace {

// EL's schema admits status "4", whose meaning its layout does not give: it reads as a normal
// note, as it always did; any other code the table lacks stops the reading.
TStatusNFSe StatusEL(bool& ok, std::string_view ACodigo) {
  const TStatusNFSe valor = StrParaStatusNFSe(ok, ACodigo);
  if (ACodigo == "4") ok = true;
  return valor;
}

}  // namespace

double TNFSeR_EL::ArredondarMeioParaPar(double AValor) {
  // The cents first brought to a few more places, so a half written in decimal (0.135) is a half
  // here too, whatever its binary form.
  const double centavos = std::round(AValor * 100 * 1e6) / 1e6;
  const double inteiro = std::floor(centavos);
  const double fracao = centavos - inteiro;
  double r;
  if (std::fabs(fracao - 0.5) < 1e-9)
    r = std::fmod(inteiro, 2.0) == 0 ? inteiro : inteiro + 1;
  else
    r = std::round(centavos);
  return r / 100;
}

bool TNFSeR_EL::LerXml() {
  FQuebradeLinha = Owner().ConfigGeral().QuebradeLinha;
  if (Arquivo.empty()) throw std::runtime_error("Arquivo xml não carregado.");
  CarregarIniParamsTab(true);
  Arquivo = NormatizarXml(Arquivo);
  tpXML = Arquivo.find("<Nfse") != std::string::npos ? TtpXML::txmlNFSe : TtpXML::txmlRPS;
  AnalisarArquivo();
  TNode raiz = Document().Root();
  if (!raiz) throw std::runtime_error("Arquivo xml vazio.");
  NFSe->tpXML = tpXML;
  if (tpXML == TtpXML::txmlNFSe)
    LerXmlNfse(raiz);
  else
    LerXmlRps(raiz);
  ExtrairItensDaDiscriminacao(NFSe->Servico.Discriminacao);
  Document().Clear();
  return true;
}

bool TNFSeR_EL::LerXmlNfse(TNode ANode) {
  TNFSe& n = *NFSe;
  n.SituacaoNfse = TStatusNFSe::snNormal;
  TNode nota = Filho(ANode, "notasFiscais");
  if (!nota) nota = Filho(ANode, "nfeRpsNotaFiscal");
  if (nota) {
    n.Numero = Texto(nota, "numero");
    n.CodigoVerificacao = Texto(nota, "idRps");
    n.DataEmissao = DataHora(nota, "dataProcessamento");
    n.IdentificacaoRps.Numero = Texto(nota, "rpsNumero");
    if (Texto(nota, "situacao") != "A") n.SituacaoNfse = TStatusNFSe::snCancelado;
  }
  TNode nfse = Filho(ANode, "Nfse");
  if (!nfse) nfse = ANode;
  if (Filho(nfse, "Id")) {
    n.CodigoVerificacao = Texto(nfse, "Id");
    n.Link = n.CodigoVerificacao;
    for (size_t p = n.Link.find("&amp;"); p != std::string::npos; p = n.Link.find("&amp;", p + 1))
      n.Link.replace(p, 5, "&");
  }
  if (Filho(nfse, "DataEmissao")) n.DataEmissao = DataHora(nfse, "DataEmissao");
  n.OutrasInformacoes = TextoComQuebras(nfse, "Observacao");
  if (Filho(nfse, "Status")) n.SituacaoNfse = LerCodigoOuPrimeiro(nfse, "Status", StatusEL);
  n.Servico.Valores.IssRetido = LerCodigoDoProvedor(nfse, "IssRetido", &IOrvoNFSeXProvider::StrToSituacaoTributaria);

  if (TNode id = Filho(nfse, "IdentificacaoNfse")) {
    n.Numero = Texto(id, "Numero");
    n.InfID.ID = n.Numero;
    n.IdentificacaoRps.Numero = Texto(id, "NumeroRps");
    // The note's identification names the series of the NFS-e ("NFS-e", as the NFS-e assembled
    // from a reply carries it), never the RPS's: only another series is the RPS's.
    if (const std::string serie = Texto(id, "Serie"); serie != "NFS-e") n.IdentificacaoRps.Serie = serie;
    n.IdentificacaoRps.Tipo = LerCodigoDoProvedor(id, "Tipo", &IOrvoNFSeXProvider::StrToTipoRPS);
  }
  LerDadosPrestador(Filho(nfse, "DadosPrestador"));
  LerDadosTomador(Filho(nfse, "DadosTomador"));
  LerServicos(nfse);
  LerValores(Filho(nfse, "Valores"));
  return true;
}

bool TNFSeR_EL::LerXmlRps(TNode ANode) {
  TNFSe& n = *NFSe;
  n.CodigoVerificacao = Texto(ANode, "Id");
  n.DataEmissao = DataHora(ANode, "DataEmissao");
  n.OutrasInformacoes = TextoComQuebras(ANode, "Observacao");
  n.SituacaoNfse = LerCodigoOuPrimeiro(ANode, "Status", StatusEL);
  n.Servico.Valores.IssRetido = LerCodigoDoProvedor(ANode, "IssRetido", &IOrvoNFSeXProvider::StrToSituacaoTributaria);
  if (TNode id = Filho(ANode, "IdentificacaoRps")) {
    n.IdentificacaoRps.Numero = Texto(id, "Numero");
    n.IdentificacaoRps.Serie = Texto(id, "Serie");
    n.IdentificacaoRps.Tipo = LerCodigoDoProvedor(id, "Tipo", &IOrvoNFSeXProvider::StrToTipoRPS);
  }
  LerDadosPrestador(Filho(ANode, "DadosPrestador"));
  LerDadosTomador(Filho(ANode, "DadosTomador"));
  LerServicos(ANode);
  LerValores(Filho(ANode, "Valores"));
  return true;
}

void TNFSeR_EL::LerDadosPrestador(TNode ANode) {
  if (!ANode) return;
  TNFSe& n = *NFSe;
  n.NaturezaOperacao = StrParaNaturezaOperacao(Texto(ANode, "NaturezaOperacao"));
  // The schema types the special regime as any number of up to two digits, more than the table
  // knows: a number it lacks reads as before (no special regime); a text that is no number stops
  // the reading.
  Inteiro(ANode, "RegimeEspecialTributacao");
  bool ok = false;
  n.RegimeEspecialTributacao = Owner().StrToRegimeEspecialTributacao(ok, Texto(ANode, "RegimeEspecialTributacao"));
  n.OptanteSimplesNacional = LerCodigoDoProvedor(ANode, "OptanteSimplesNacional", &IOrvoNFSeXProvider::StrToSimNao);
  n.IncentivadorCultural = LerCodigoDoProvedor(ANode, "IncentivadorCultural", &IOrvoNFSeXProvider::StrToSimNao);
  n.Prestador.RazaoSocial = Texto(ANode, "RazaoSocial");
  n.Prestador.NomeFantasia = Texto(ANode, "NomeFantasia");
  LerIdentificacao(Filho(ANode, "IdentificacaoPrestador"), n.Prestador.IdentificacaoPrestador);
  LerEndereco(Filho(ANode, "Endereco"), n.Prestador.Endereco);
  LerContato(Filho(ANode, "Contato"), n.Prestador.Contato);
}

void TNFSeR_EL::LerDadosTomador(TNode ANode) {
  if (!ANode) return;
  TNFSe& n = *NFSe;
  n.Tomador.RazaoSocial = Texto(ANode, "RazaoSocial");
  n.Tomador.NomeFantasia = Texto(ANode, "NomeFantasia");
  LerIdentificacao(Filho(ANode, "IdentificacaoTomador"), n.Tomador.IdentificacaoTomador);
  LerEndereco(Filho(ANode, "Endereco"), n.Tomador.Endereco);
  LerContato(Filho(ANode, "Contato"), n.Tomador.Contato);
}

void TNFSeR_EL::LerIdentificacao(TNode ANode, TIdentificacao& AId) {
  if (!ANode) return;
  AId.CpfCnpj = Texto(ANode, "CpfCnpj");
  AId.InscricaoMunicipal = Texto(ANode, "InscricaoMunicipal");
  AId.InscricaoEstadual = Texto(ANode, "InscricaoEstadual");
}

void TNFSeR_EL::LerEndereco(TNode ANode, TEndereco& e) {
  if (!ANode) return;
  e.Endereco = Texto(ANode, "Logradouro");
  e.Numero = Texto(ANode, "LogradouroNumero");
  e.Complemento = Texto(ANode, "LogradouroComplemento");
  e.Bairro = Texto(ANode, "Bairro");
  e.CodigoMunicipio = Texto(ANode, "CodigoMunicipio");
  e.UF = Texto(ANode, "Uf");
  e.CEP = Texto(ANode, "Cep");
  e.xMunicipio = Texto(ANode, "Municipio");
}

void TNFSeR_EL::LerContato(TNode ANode, TContato& c) {
  if (!ANode) return;
  c.Telefone = Texto(ANode, "Telefone");
  c.Email = Texto(ANode, "Email");
}

void TNFSeR_EL::LerServicos(TNode ANode) {
  const auto grupos = ANode->Childrens().FindAllAnyNs("Servicos");
  if (grupos.empty()) return;
  // The document's services are the note's (a note read over the RPS it was sent as keeps none of
  // that RPS's items beside them), and the layout's description is theirs, line by line.
  TDadosServico& s = NFSe->Servico;
  s.ItemServico.Clear();
  const auto itens = grupos.front()->Childrens().FindAllAnyNs("Servico");
  if (!itens.empty()) {
    for (const dfe::TOrvoXmlNode* item : itens) LerItem(item);
  } else {
    for (const dfe::TOrvoXmlNode* grupo : grupos) LerItem(grupo);
  }
  if (s.ItemServico.Count() > 0) s.Discriminacao = DiscriminacaoDosItens(s.ItemServico);
}

void TNFSeR_EL::LerItem(TNode ANode) {
  TDadosServico& s = NFSe->Servico;
  const std::string codigo = Texto(ANode, "CodigoServico116");
  s.ItemListaServico = PadronizarItemServico(foundation::FiltrarDigitos(codigo));
  s.xItemListaServico = BuscarDescricaoServico(s.ItemListaServico);
  s.CodigoCnae = Texto(ANode, "CodigoCnae");
  TItemServicoCollectionItem* item = s.ItemServico.New();
  item->CodLCServ = codigo;
  item->CodServ = Texto(ANode, "CodigoServicoMunicipal");
  item->CodigoCnae = s.CodigoCnae;
  item->Quantidade = Decimal(ANode, "Quantidade");
  item->Unidade = Texto(ANode, "Unidade");
  item->ValorUnitario = Decimal(ANode, "ValorServico");
  item->Descricao = TextoComQuebras(ANode, "Descricao");
  item->Aliquota = Decimal(ANode, "Aliquota");
  item->ValorISS = Decimal(ANode, "ValorIssqn");
  item->ValorTotal = ArredondarMeioParaPar(item->Quantidade * item->ValorUnitario);
}

void TNFSeR_EL::LerValores(TNode ANode) {
  if (!ANode) return;
  TValores& v = NFSe->Servico.Valores;
  v.ValorServicos = Decimal(ANode, "ValorServicos");
  v.ValorIss = Decimal(ANode, "ValorIss");
  v.ValorLiquidoNfse = Decimal(ANode, "ValorLiquidoNfse");
  v.ValorDeducoes = Decimal(ANode, "ValorDeducoes");
  v.ValorPis = Decimal(ANode, "ValorPis");
  v.ValorCofins = Decimal(ANode, "ValorCofins");
  v.ValorInss = Decimal(ANode, "ValorInss");
  v.ValorIr = Decimal(ANode, "ValorIr");
  v.ValorCsll = Decimal(ANode, "ValorCsll");
  v.OutrasRetencoes = Decimal(ANode, "OutrasRetencoes");
  v.ValorIssRetido = Decimal(ANode, "ValorIssRetido");
  v.OutrosDescontos = Decimal(ANode, "OutrosDescontos");
  v.BaseCalculo = v.ValorServicos - v.ValorDeducoes;
  v.RetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll;
  v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
}

}  // namespace orvo::nfse
