// nfse/providers/centi/nfse_r_centi.cpp — a Centi NFS-e or RPS into the note.
#include "nfse/providers/centi/nfse_r_centi.h"

#include <stdexcept>

#include "dfe/xml/leitura_de_resposta.h"
#include "foundation/util_strings.h"
#include "nfse/provider/nfse_provider_base.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfse {

namespace {

// The municipality code as a number; 0 when it is not one.
int CodigoMunicipioCenti(const std::string& ATexto) {
  const std::string t = rtl::Trim(ATexto);
  if (t.empty() || t.size() > 9 || t.find_first_not_of("0123456789") != std::string::npos) return 0;
  return std::stoi(t);
}

std::string SemAmpCenti(const std::string& ATexto) { return foundation::SubstituirTextoRapido(ATexto, "&amp;", "&"); }

}  // namespace

std::string TNFSeR_Centi202::ComQuebrasCenti(const std::string& ATexto) const {
  if (FQuebradeLinha.empty()) return ATexto;
  return foundation::SubstituirTextoRapido(ATexto, FQuebradeLinha, "\r\n");
}

bool TNFSeR_Centi202::LerXml() {
  FQuebradeLinha = Owner().ConfigGeral().QuebradeLinha;
  if (Arquivo.empty()) throw std::runtime_error("Arquivo xml não carregado.");
  CarregarIniParamsTab(true);
  Arquivo = NormatizarXml(Arquivo);
  tpXML = XmlEhNFSe(Arquivo) ? TtpXML::txmlNFSe : TtpXML::txmlRPS;
  if (!TemElementoXml(Arquivo)) throw std::runtime_error("Arquivo xml vazio.");
  AnalisarArquivo();
  TNode raiz = Document().Root();
  if (!raiz) throw std::runtime_error("Arquivo xml vazio.");
  NFSe->Clear();
  NFSe->tpXML = tpXML;
  const bool ok = tpXML == TtpXML::txmlNFSe ? LerXmlNfse(raiz) : LerXmlRps(raiz);
  ExtrairItensDaDiscriminacao(NFSe->Servico.Discriminacao);
  Document().Clear();
  return ok;
}

rtl::TDateTime TNFSeR_Centi202::ExtrairCompetencia(TNode ANode) { return Data(ANode, "Competencia"); }
rtl::TDateTime TNFSeR_Centi202::ExtrairDataEmissaoRps(TNode ANode) { return DataHora(ANode, "DataEmissao"); }
rtl::TDateTime TNFSeR_Centi202::ExtrairDataEmissao(TNode ANode) { return DataHora(ANode, "DataEmissao"); }

bool TNFSeR_Centi202::LerXmlNfse(TNode ANode) {
  TNode nfse = Filho(ANode, "Nfse");
  ExtrairInfNfse(nfse ? nfse : ANode);
  LerCampoLink();
  return true;
}

bool TNFSeR_Centi202::LerXmlRps(TNode ANode) {
  ExtrairInfDeclaracaoPrestacaoServico(ANode);
  return true;
}

void TNFSeR_Centi202::ExtrairInfNfse(TNode ANode) {
  TNode inf = Filho(ANode, "InfNfse");
  if (!inf) return;
  TNFSe& n = *NFSe;
  IOrvoNFSeXProvider& p = Owner();
  n.InfID.ID = dfe::resposta::Atributo(inf, p.ConfigGeral().Identificador);
  n.infNFSe.ID = n.InfID.ID;
  n.Numero = Texto(inf, "Numero");
  n.CodigoVerificacao = Texto(inf, "CodigoVerificacao");
  n.DataEmissao = ExtrairDataEmissao(inf);
  n.NfseSubstituida = Texto(inf, "NfseSubstituida");
  n.IdentificacaoRps.Numero = Texto(inf, "IdentificacaoRps");
  n.OptanteSimplesNacional = LerCodigoDoProvedor(inf, "OptanteSimplesNacional", &IOrvoNFSeXProvider::StrToSimNao);
  n.OutrasInformacoes = TextoComQuebras(inf, "OutrasInformacoes");
  n.StatusRps = LerCodigoDoProvedor(inf, "Status", &IOrvoNFSeXProvider::StrToStatusRPS);
  n.InformacoesComplementares = Texto(inf, "Observacao");
  n.Servico.Valores.IssRetido = LerCodigoDoProvedor(inf, "IssRetido", &IOrvoNFSeXProvider::StrToSituacaoTributaria);
  ExtrairValoresNfse(inf);
  ExtrairDeclaracaoPrestacaoServico(inf);
  ExtrairConstrucaoCivil(inf);
}

void TNFSeR_Centi202::ExtrairValoresNfse(TNode ANode) {
  TNode no = Filho(ANode, "ValoresNfse");
  if (!no) return;
  TNFSe& n = *NFSe;
  TValoresNfse& vn = n.ValoresNfse;
  TValores& v = n.Servico.Valores;
  vn.BaseCalculo = Decimal(no, "BaseCalculo");
  vn.Aliquota = Decimal(no, "Aliquota");
  vn.ValorIss = Decimal(no, "ValorIss");
  vn.ValorLiquidoNfse = Decimal(no, "ValorLiquidoNfse");
  v.AliquotaIr = Decimal(no, "AliquotaIr");
  v.AliquotaInss = Decimal(no, "AliquotaInss");
  v.AliquotaPis = Decimal(no, "AliquotaPis");
  v.AliquotaCofins = Decimal(no, "AliquotaCofins");
  v.AliquotaCsll = Decimal(no, "AliquotaCsll");
  v.ValorIr = Decimal(no, "ValorIr");
  v.ValorInss = Decimal(no, "ValorInss");
  v.ValorPis = Decimal(no, "ValorPis");
  v.ValorCofins = Decimal(no, "ValorCofins");
  v.ValorCsll = Decimal(no, "ValorCsll");
  v.ValorServicos = Decimal(no, "ValorServicos");
  v.DescontoIncondicionado = Decimal(no, "DescontoIncondicionado");
  v.DescontoCondicionado = Decimal(no, "DescontoCondicionado");
  v.BaseCalculo = vn.BaseCalculo;
  v.Aliquota = vn.Aliquota;
  v.ValorIss = vn.ValorIss;
  v.ValorLiquidoNfse = vn.ValorLiquidoNfse;
  if (v.ValorLiquidoNfse > 0 && v.ValorServicos <= 0) v.ValorServicos = v.ValorLiquidoNfse;
  v.RetencoesFederais = v.ValorIr + v.ValorInss + v.ValorPis + v.ValorCofins + v.ValorCsll;
  v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
}

void TNFSeR_Centi202::ExtrairDeclaracaoPrestacaoServico(TNode ANode) {
  if (TNode no = Filho(ANode, "DeclaracaoPrestacaoServico")) ExtrairInfDeclaracaoPrestacaoServico(no);
}

void TNFSeR_Centi202::ExtrairInfDeclaracaoPrestacaoServico(TNode ANode) {
  TNode inf = Filho(ANode, "InfDeclaracaoPrestacaoServico");
  if (!inf) return;
  TNFSe& n = *NFSe;
  ExtrairRps(inf);
  n.Competencia = ExtrairCompetencia(inf);
  ExtrairServico(inf);
  ExtrairPrestador(inf);
  ExtrairTomador(inf);
  ExtrairIntermediario(inf);
  ExtrairConstrucaoCivil(inf);
  n.RegimeEspecialTributacao = LerCodigoDoProvedor(inf, "RegimeEspecialTributacao", &IOrvoNFSeXProvider::StrToRegimeEspecialTributacao);
  n.IncentivadorCultural = LerCodigoDoProvedor(inf, "IncentivoFiscal", &IOrvoNFSeXProvider::StrToSimNao);
  // The NFS-e's "Observacao", read before, wins.
  if (n.InformacoesComplementares.empty()) {
    std::string texto = Texto(inf, "InformacoesComplementares");
    if (!FQuebradeLinha.empty()) texto = foundation::SubstituirTextoRapido(texto, "&lt;br&gt;", FQuebradeLinha);
    n.InformacoesComplementares = ComQuebrasCenti(texto);
  }
}

void TNFSeR_Centi202::ExtrairRps(TNode ANode) {
  TNode rps = Filho(ANode, "Rps");
  if (!rps) rps = ANode;
  TNFSe& n = *NFSe;
  ExtrairIdentificacaoRps(rps, n.IdentificacaoRps, "IdentificacaoRps");
  n.DataEmissaoRps = ExtrairDataEmissaoRps(rps);
  n.StatusRps = LerCodigoDoProvedor(rps, "Status", &IOrvoNFSeXProvider::StrToStatusRPS);
  if (n.StatusRps == TStatusRPS::srCancelado) n.SituacaoNfse = TStatusNFSe::snCancelado;
  ExtrairIdentificacaoRps(rps, n.RpsSubstituido, "RpsSubstituido");
}

void TNFSeR_Centi202::ExtrairIdentificacaoRps(TNode ANode, TIdentificacaoRps& AIdentificacao, std::string_view AGrupo) {
  TNode no = Filho(ANode, AGrupo);
  if (!no) return;
  AIdentificacao.Numero = Texto(no, "Numero");
  AIdentificacao.Serie = Texto(no, "Serie");
  AIdentificacao.Tipo =
      LerCodigoDoProvedor(no, "Tipo", &IOrvoNFSeXProvider::StrToTipoRPS);
}

void TNFSeR_Centi202::ExtrairServico(TNode ANode) {
  TNode no = Filho(ANode, "Servico");
  if (!no) return;
  ExtrairValores(no);
  TDadosServico& s = NFSe->Servico;
  TValores& v = s.Valores;
  const std::string responsavel = Texto(no, "ResponsavelRetencao");
  s.ResponsavelRetencao =
      responsavel.empty()
          ? TnfseResponsavelRetencao::rtNenhum
          : LerCodigoDoProvedor(no, "ResponsavelRetencao", &IOrvoNFSeXProvider::StrToResponsavelRetencao);
  s.ItemListaServico = PadronizarItemServico(Texto(no, "ItemListaServico"));
  s.xItemListaServico = BuscarDescricaoServico(s.ItemListaServico.substr(0, 5));
  s.CodigoCnae = Texto(no, "CodigoCnae");
  s.CodigoTributacaoMunicipio = Texto(no, "CodigoTributacaoMunicipio");
  s.Discriminacao = TextoComQuebras(no, "Discriminacao");
  s.CodigoMunicipio = Texto(no, "CodigoMunicipio");
  s.CodigoPais = Inteiro(no, "CodigoPais");
  s.ExigibilidadeISS = LerCodigoDoProvedor(no, "ExigibilidadeISS", &IOrvoNFSeXProvider::StrToExigibilidadeISS);
  s.MunicipioIncidencia = Inteiro(no, "MunicipioIncidencia");
  s.NumeroProcesso = Texto(no, "NumeroProcesso");
  v.ValorIssRetido = v.IssRetido == TnfseSituacaoTributaria::stRetencao ? v.ValorIss : 0;
  // Always worked out again, whatever net value the document gave.
  v.ValorLiquidoNfse = v.ValorServicos - v.RetencoesFederais - v.OutrasRetencoes - v.ValorIssRetido -
                       v.DescontoIncondicionado - v.DescontoCondicionado;
}

void TNFSeR_Centi202::ExtrairValores(TNode ANode) {
  TNode no = Filho(ANode, "Valores");
  if (!no) return;
  TNFSe& n = *NFSe;
  TValores& v = n.Servico.Valores;
  TValoresNfse& vn = n.ValoresNfse;
  // A value of the declaration only where the NFS-e's values left the field at zero.
  const auto seZero = [&](double& campo, std::string_view nome) {
    if (campo == 0) campo = Decimal(no, nome);
  };
  // The NFS-e's services value, read before, is not lost to a declaration that has none.
  seZero(v.ValorServicos, "ValorServicos");
  if (v.ValorServicos == 0) v.ValorServicos = v.ValorLiquidoNfse;
  v.ValorDeducoes = Decimal(no, "ValorDeducoes");
  struct Tributo {
    double& aliquota;
    TnfseSimNao& retido;
    double& valor;
    const char* nome;
  };
  const Tributo tributos[] = {{v.AliquotaPis, v.RetidoPis, v.ValorPis, "Pis"},
                              {v.AliquotaCofins, v.RetidoCofins, v.ValorCofins, "Cofins"},
                              {v.AliquotaInss, v.RetidoInss, v.ValorInss, "Inss"},
                              {v.AliquotaIr, v.RetidoIr, v.ValorIr, "Ir"},
                              {v.AliquotaCsll, v.RetidoCsll, v.ValorCsll, "Csll"}};
  for (const Tributo& t : tributos) {
    seZero(t.aliquota, std::string("Aliquota") + t.nome);
    t.retido = LerCodigoDoProvedor(no, std::string("Retido") + t.nome, &IOrvoNFSeXProvider::StrToSimNao);
    seZero(t.valor, std::string("Valor") + t.nome);
  }
  seZero(v.ValorIss, "ValorIss");
  v.RetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll;
  v.OutrasRetencoes = Decimal(no, "OutrasRetencoes");
  if (vn.BaseCalculo == 0) vn.BaseCalculo = v.BaseCalculo = Decimal(no, "BaseCalculo");
  if (vn.ValorIss == 0) vn.ValorIss = v.ValorIss = Decimal(no, "ValorIss");
  seZero(v.Aliquota, "Aliquota");
  if (vn.ValorLiquidoNfse == 0) vn.ValorLiquidoNfse = v.ValorLiquidoNfse = Decimal(no, "ValorLiquidoNfse");
  v.DescontoCondicionado = Decimal(no, "DescontoCondicionado");
  v.DescontoIncondicionado = Decimal(no, "DescontoIncondicionado");
  v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
}

void TNFSeR_Centi202::ExtrairPrestador(TNode ANode) {
  TNode no = Filho(ANode, "Prestador");
  if (!no) return;
  ExtrairIdentificacaoPrestador(no);
  ExtrairEndereco(no, "Endereco", NFSe->Prestador.Endereco, true);
  ExtrairContato(no, NFSe->Prestador.Contato);
}

void TNFSeR_Centi202::ExtrairIdentificacaoPrestador(TNode ANode) {
  TDadosPrestador& prestador = NFSe->Prestador;
  TIdentificacao& id = prestador.IdentificacaoPrestador;
  TNode ident = Filho(ANode, "IdentificacaoPrestador");
  TNode no = ident ? ident : ANode;
  id.CpfCnpj = Texto(no, "Cnpj");
  if (TNode cpfCnpj = Filho(no, "CpfCnpj")) {
    if (id.CpfCnpj.empty()) id.CpfCnpj = Texto(cpfCnpj, "Cpf");
    if (id.CpfCnpj.empty()) id.CpfCnpj = Texto(cpfCnpj, "Cnpj");
  }
  id.InscricaoMunicipal = Texto(no, "InscricaoMunicipal");
  if (!ident && prestador.RazaoSocial.empty()) prestador.RazaoSocial = SemAmpCenti(Texto(ANode, "RazaoSocial"));
}

void TNFSeR_Centi202::ExtrairEndereco(TNode ANode, std::string_view AGrupo, TEndereco& AEndereco, bool ACodigoPais) {
  TNode no = Filho(ANode, AGrupo);
  if (!no) return;
  AEndereco.Endereco = Texto(no, "Endereco");
  AEndereco.Numero = Texto(no, "Numero");
  AEndereco.Complemento = Texto(no, "Complemento");
  AEndereco.Bairro = Texto(no, "Bairro");
  AEndereco.CodigoMunicipio = Texto(no, "CodigoMunicipio");
  AEndereco.UF = Texto(no, "Uf");
  if (ACodigoPais) AEndereco.CodigoPais = Inteiro(no, "CodigoPais");
  AEndereco.CEP = Texto(no, "Cep");
  std::string uf;
  LerMunicipioIbge(CodigoMunicipioCenti(AEndereco.CodigoMunicipio), uf, AEndereco.xMunicipio);
  if (AEndereco.UF.empty()) AEndereco.UF = uf;
}

void TNFSeR_Centi202::ExtrairContato(TNode ANode, TContato& AContato) {
  TNode no = Filho(ANode, "Contato");
  if (!no) return;
  AContato.Telefone = Texto(no, "Telefone");
  AContato.Email = Texto(no, "Email");
}

void TNFSeR_Centi202::ExtrairTomador(TNode ANode) {
  TNode no = Filho(ANode, "TomadorServico");
  if (!no) no = Filho(ANode, "Tomador");
  if (!no) return;
  TDadosTomador& t = NFSe->Tomador;
  t.RazaoSocial = SemAmpCenti(Texto(no, "RazaoSocial"));
  ExtrairIdentificacaoTomador(no);
  ExtrairEndereco(no, "Endereco", t.Endereco, false);
  ExtrairContato(no, t.Contato);
}

void TNFSeR_Centi202::ExtrairIdentificacaoTomador(TNode ANode) {
  TNode no = Filho(ANode, "IdentificacaoTomador");
  if (!no) return;
  TDadosTomador& t = NFSe->Tomador;
  if (TNode cpfCnpj = Filho(no, "CpfCnpj")) {
    t.IdentificacaoTomador.CpfCnpj = Texto(cpfCnpj, "Cpf");
    if (t.IdentificacaoTomador.CpfCnpj.empty()) t.IdentificacaoTomador.CpfCnpj = Texto(cpfCnpj, "Cnpj");
  }
  t.IdentificacaoTomador.InscricaoMunicipal = Texto(no, "InscricaoMunicipal");
  t.IdentificacaoTomador.InscricaoEstadual = Texto(no, "InscricaoEstadual");
  if (t.RazaoSocial.empty()) t.RazaoSocial = SemAmpCenti(Texto(no, "RazaoSocial"));
  // Some documents nest the address and the contact inside the identification.
  ExtrairEndereco(no, "Endereco", t.Endereco, false);
  ExtrairContato(no, t.Contato);
}

void TNFSeR_Centi202::ExtrairIntermediario(TNode ANode) {
  TNode no = Filho(ANode, "Intermediario");
  if (!no) return;
  TDadosIntermediario& i = NFSe->Intermediario;
  i.RazaoSocial = Texto(no, "RazaoSocial");
  if (TNode cpfCnpj = Filho(no, "CpfCnpj")) {
    i.Identificacao.CpfCnpj = Texto(cpfCnpj, "Cpf");
    if (i.Identificacao.CpfCnpj.empty()) i.Identificacao.CpfCnpj = Texto(cpfCnpj, "Cnpj");
  }
  i.Identificacao.InscricaoMunicipal = Texto(no, "InscricaoMunicipal");
}

void TNFSeR_Centi202::ExtrairConstrucaoCivil(TNode ANode) {
  TNode no = Filho(ANode, "ConstrucaoCivil");
  if (!no) return;
  NFSe->ConstrucaoCivil.CodigoObra = Texto(no, "CodigoObra");
  NFSe->ConstrucaoCivil.Art = Texto(no, "Art");
}

}  // namespace orvo::nfse
