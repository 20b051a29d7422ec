// nfse/providers/equiplano/nfse_r_equiplano.cpp — Equiplano's RPS and NFS-e documents into the
// note.
#include "nfse/providers/equiplano/nfse_r_equiplano.h"

#include <stdexcept>

#include "foundation/base.h"
#include "foundation/util_strings.h"
#include "nfse/codes/nfse_conversao.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfse {

namespace {

// The text left-padded with "0" to ATamanho characters; a longer one cut to its first ATamanho.
std::string CompletarEquiplano(const std::string& ATexto, size_t ATamanho) {
  if (ATexto.size() >= ATamanho) return ATexto.substr(0, ATamanho);
  return std::string(ATamanho - ATexto.size(), '0') + ATexto;
}

}  // namespace

bool TNFSeR_Equiplano::LerXml() {
  LerDocumentoProprio(
      [](std::string&) {},
      [](const std::string& ATexto) {
        return ATexto.find("<nfse") != std::string::npos ? TtpXML::txmlNFSe : TtpXML::txmlRPS;
      },
      [this](TNode ARaiz) {
        TNode no = Arquivo.find("listaNfs") != std::string::npos ? Filho(ARaiz, "nfs") : ARaiz;
        if (!no) throw std::runtime_error("Arquivo xml vazio.");
        NFSe->tpXML = tpXML;
        if (tpXML == TtpXML::txmlNFSe)
          LerXmlNfse(no);
        else
          LerXmlRps(no);
      });
  return true;
}

bool TNFSeR_Equiplano::LerXmlNfse(TNode ANode) {
  TNFSe& n = *NFSe;
  n.SituacaoNfse = TStatusNFSe::snNormal;
  if (TNode nfse = Filho(ANode, "nfse")) {
    // The number under the name of the replies or the one of the city's lists.
    n.Numero = Texto(nfse, "nrNfse");
    if (n.Numero.empty()) n.Numero = Texto(nfse, "nrNfs");
    n.CodigoVerificacao = Texto(nfse, "cdAutenticacao");
    n.DataEmissao = DataHora(nfse, "dtEmissaoNfs");
    LerXmlRps(nfse);
    // The cancellation inside the NFS-e element, else beside it (where the city's lists put it).
    if (!ExtrairCancelamento(nfse)) ExtrairCancelamento(ANode);
  }
  LerCampoLink();
  return true;
}

bool TNFSeR_Equiplano::LerXmlRps(TNode ANode) {
  TNFSe& n = *NFSe;
  TValores& v = n.Servico.Valores;
  IOrvoNFSeXProvider& p = Owner();

  n.IdentificacaoRps.Numero = Texto(ANode, "nrRps");
  n.IdentificacaoRps.Serie = Texto(ANode, "nrEmissorRps");
  n.DataEmissaoRps = DataHora(ANode, "dtEmissaoRps");
  const std::string tributacao = Texto(ANode, "tpTributacao");
  // The table refuses an unknown code; an absent one is refused alike (it would read as none).
  if (tributacao.empty())
    throw foundation::EOrvoConversaoEnumeradoException("Valor string inválido para TnfseNaturezaOperacao: ");
  n.NaturezaOperacao = StrParaNaturezaOperacao(tributacao);
  // The code the layout writes (1 withheld, 2 not), and the schema's boolean and "0" besides.
  v.IssRetido = LerCodigo(ANode, "isIssRetido", [&p](bool& ok, const std::string& t) {
    ok = true;
    if (t == "true") return TnfseSituacaoTributaria::stRetencao;
    if (t == "false" || t == "0") return TnfseSituacaoTributaria::stNormal;
    return p.StrToSituacaoTributaria(ok, t);
  });
  v.ValorServicos = Decimal(ANode, "vlTotalRps");
  v.ValorLiquidoNfse = Decimal(ANode, "vlLiquidoRps");

  if (TNode tomador = FilhoDeUm(ANode, "tomador", "tomadorServico")) {
    TDadosTomador& t = n.Tomador;
    LerPessoaEquiplano(tomador, "nmTomador", t.RazaoSocial, t.IdentificacaoTomador, t.Endereco);
    t.Contato.Email = Texto(tomador, "dsEmail");
    t.Contato.Telefone = Texto(tomador, "nrTelefone");
    TNode documento = Filho(tomador, "documento");
    LerDocumentoEquiplano(documento ? documento : tomador, t.IdentificacaoTomador);
  }
  if (TNode prestador = FilhoDeUm(ANode, "prestador", "prestadorServico")) {
    TDadosPrestador& pr = n.Prestador;
    LerPessoaEquiplano(prestador, "nmPrestador", pr.RazaoSocial, pr.IdentificacaoPrestador, pr.Endereco);
    LerDocumentoEquiplano(prestador, pr.IdentificacaoPrestador);
  }

  ExtrairListaServicos(ANode);
  ExtrairRetencoes(ANode);
  v.DescontoIncondicionado = Decimal(ANode, "vlDesconto");
  v.dsImpostos = Texto(ANode, "dsImpostos");
  if (v.ValorLiquidoNfse == 0)
    v.ValorLiquidoNfse = v.ValorServicos - v.RetencoesFederais - v.OutrasRetencoes - v.ValorIssRetido -
                         v.DescontoIncondicionado - v.DescontoCondicionado;
  v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
  return true;
}

TNFSeRClass::TNode TNFSeR_Equiplano::FilhoDeUm(TNode ANode, std::string_view AUm, std::string_view AOutro) {
  TNode no = Filho(ANode, AUm);
  return no ? no : Filho(ANode, AOutro);
}

void TNFSeR_Equiplano::LerPessoaEquiplano(TNode ANode, const char* ANome, std::string& ARazaoSocial,
                                          TIdentificacao& AId, TEndereco& AEndereco) {
  ARazaoSocial = Texto(ANode, ANome);
  AId.InscricaoEstadual = Texto(ANode, "nrInscricaoEstadual");
  AId.InscricaoMunicipal = Texto(ANode, "nrInscricaoMunicipal");
  AEndereco.Endereco = Texto(ANode, "dsEndereco");
  AEndereco.Numero = Texto(ANode, "nrEndereco");
  AEndereco.Complemento = Texto(ANode, "dsComplemento");
  AEndereco.Bairro = Texto(ANode, "nmBairro");
  AEndereco.CodigoMunicipio = Texto(ANode, "nrCidadeIbge");
  AEndereco.UF = Texto(ANode, "nmUf");
  AEndereco.xPais = Texto(ANode, "nmPais");
  AEndereco.CEP = Texto(ANode, "nrCep");
  const int codigo = Inteiro(ANode, "nrCidadeIbge");
  std::string uf;
  LerMunicipioIbge(codigo, uf, AEndereco.xMunicipio);
  if (AEndereco.UF.empty()) AEndereco.UF = uf;
}

void TNFSeR_Equiplano::LerDocumentoEquiplano(TNode ANode, TIdentificacao& AId) {
  AId.CpfCnpj = Texto(ANode, "nrDocumento");
  AId.DocEstrangeiro = Texto(ANode, "dsDocumentoEstrangeiro");
}

void TNFSeR_Equiplano::ExtrairListaServicos(TNode ANode) {
  TNode lista = Filho(ANode, "listaServicos");
  if (!lista) lista = Filho(ANode, "servicos");
  if (!lista) return;
  TDadosServico& s = NFSe->Servico;
  // The document's services are the note's (a note read over the RPS it was sent as keeps none of
  // that RPS's items beside them).
  s.ItemServico.Clear();
  for (const dfe::TOrvoXmlNode* servico : lista->Childrens().FindAllAnyNs("servico")) {
    TItemServicoCollectionItem* item = s.ItemServico.New();
    item->Quantidade = 1;
    std::string codigo =
        CompletarEquiplano(Texto(servico, "nrServicoItem"), 2) + "." + CompletarEquiplano(Texto(servico, "nrServicoSubItem"), 2);
    const std::string nacional = Texto(servico, "nrServico");
    if (codigo == "00.00" && !nacional.empty()) codigo = CompletarEquiplano(nacional, 5);
    item->ItemListaServico = codigo;
    item->xItemListaServico = BuscarDescricaoServico(codigo);
    item->ValorUnitario = Decimal(servico, "vlServico");
    item->Aliquota = Decimal(servico, "vlAliquota");
    if (TNode deducao = Filho(servico, "deducao")) {
      item->ValorDeducoes = Decimal(deducao, "vlDeducao");
      item->xJustDeducao = Texto(deducao, "dsJustificativaDeducao");
    }
    item->BaseCalculo = Decimal(servico, "vlBaseCalculo");
    item->ValorISS = Decimal(servico, "vlIssServico");
    item->Descricao = foundation::SubstituirTextoRapido(Texto(servico, "dsDiscriminacaoServico"), FQuebradeLinha, "\r\n");
    item->ValorTotal = item->Quantidade * item->ValorUnitario;
  }

  TValores& v = s.Valores;
  v.ValorServicos = v.Aliquota = v.BaseCalculo = v.ValorIss = 0;
  for (int i = 0; i < s.ItemServico.Count(); ++i) {
    const TItemServicoCollectionItem* item = s.ItemServico.Items(i);
    if (i == 0) {
      s.ItemListaServico = item->ItemListaServico;
      s.xItemListaServico = item->xItemListaServico;
      v.Aliquota = item->Aliquota;
    }
    v.ValorServicos += item->ValorUnitario * item->Quantidade;
    v.BaseCalculo += item->BaseCalculo;
    v.ValorIss += item->ValorISS;
  }
  // The description is the services', line by line (each read with its line breaks).
  s.Discriminacao = DiscriminacaoDosItens(s.ItemServico);
}

void TNFSeR_Equiplano::ExtrairRetencoes(TNode ANode) {
  TValores& v = NFSe->Servico.Valores;
  if (TNode r = Filho(ANode, "retencoes")) {
    v.ValorCofins = Decimal(r, "vlCofins");
    v.ValorCsll = Decimal(r, "vlCsll");
    v.ValorInss = Decimal(r, "vlInss");
    v.ValorIr = Decimal(r, "vlIrrf");
    v.ValorPis = Decimal(r, "vlPis");
    v.ValorIssRetido = Decimal(r, "vlIss");
    v.AliquotaCofins = Decimal(r, "vlAliquotaCofins");
    v.AliquotaCsll = Decimal(r, "vlAliquotaCsll");
    v.AliquotaInss = Decimal(r, "vlAliquotaInss");
    v.AliquotaIr = Decimal(r, "vlAliquotaIrrf");
    v.AliquotaPis = Decimal(r, "vlAliquotaPis");
  }
  v.RetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll;
}

bool TNFSeR_Equiplano::ExtrairCancelamento(TNode ANode) {
  TNode c = Filho(ANode, "cancelamento");
  if (!c) return false;
  TNFSe& n = *NFSe;
  n.NfseCancelamento.DataHora = DataHora(c, "dtCancelamento");
  n.MotivoCancelamento = Texto(c, "dsCancelamento");
  n.SituacaoNfse = TStatusNFSe::snCancelado;
  return true;
}

}  // namespace orvo::nfse
