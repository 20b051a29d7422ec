// nfse/providers/agili/nfse_r_agili.cpp — reading Agili's RPS, its NFS-e and the INI form.
#include "nfse/providers/agili/nfse_r_agili.h"

#include <cstdio>
#include <stdexcept>
#include <vector>

#include "dfe/dfe_conversao.h"
#include "foundation/util_datetime.h"
#include "foundation/util_filesio.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "nfse/internal/nfse_ini_campos.h"
#include "nfse/nfse_provider.h"
#include "platform/rtl/code_pages.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfse {

namespace {

// The digits of the text as a number (0 when it has none or too many).
long long NumeroDosDigitosAgili(std::string_view ATexto) {
  const std::string d = foundation::FiltrarDigitos(ATexto);
  if (d.empty() || d.size() > 18) return 0;
  return std::stoll(d);
}

std::string SecaoNumeradaAgili(const char* ANome, int ANumero) {
  char numero[16];
  std::snprintf(numero, sizeof numero, "%03d", ANumero);
  return std::string(ANome) + numero;
}

// A municipality code shorter than seven characters: its first two, then the number of the rest
// with five digits ("5102" gives "5100002").
std::string CompletarMunicipioAgili(const std::string& ACodigo) {
  if (ACodigo.empty() || ACodigo.size() >= 7) return ACodigo;
  const std::string resto = ACodigo.size() > 2 ? ACodigo.substr(2) : "";
  int numero = 0;
  if (!resto.empty() && resto.find_first_not_of("0123456789") == std::string::npos) numero = std::stoi(resto);
  char texto[16];
  std::snprintf(texto, sizeof texto, "%05d", numero);
  return ACodigo.substr(0, 2) + texto;
}

// The address and contact keys of a party's section.
void LerIniEnderecoAgili(const rtl::TMemIniFile& AIni, const char* ASecao, TEndereco& AEndereco, TContato& AContato) {
  AEndereco.TipoLogradouro = AIni.ReadString(ASecao, "TipoLogradouro", "");
  AEndereco.Endereco = AIni.ReadString(ASecao, "Logradouro", "");
  AEndereco.Numero = AIni.ReadString(ASecao, "Numero", "");
  AEndereco.Complemento = AIni.ReadString(ASecao, "Complemento", "");
  AEndereco.Bairro = AIni.ReadString(ASecao, "Bairro", "");
  AEndereco.CodigoMunicipio = AIni.ReadString(ASecao, "CodigoMunicipio", "");
  AEndereco.xMunicipio = AIni.ReadString(ASecao, "xMunicipio", "");
  AEndereco.UF = AIni.ReadString(ASecao, "UF", "");
  AEndereco.CodigoPais = foundation::InteiroDoFormularioIni(AIni, ASecao, "CodigoPais", 0);
  AEndereco.xPais = AIni.ReadString(ASecao, "xPais", "");
  AEndereco.CEP = AIni.ReadString(ASecao, "CEP", "");
  AContato.Telefone = AIni.ReadString(ASecao, "Telefone", "");
  AContato.Email = AIni.ReadString(ASecao, "Email", "");
}

}  // namespace

std::string NormalizarItemLei116Agili(std::string_view ACodigo) {
  if (ACodigo.empty()) return {};
  const long long n = NumeroDosDigitosAgili(ACodigo);
  const long long m = n > 99 ? n : n * 100 + 1;
  char texto[24];
  std::snprintf(texto, sizeof texto, "%04lld", m);
  const std::string t = texto;
  return t.substr(0, 2) + "." + t.substr(2, 2);
}

std::string TNFSeR_Agili::ComQuebras(const std::string& ATexto) const {
  const std::string quebra = Owner().ConfigGeral().QuebradeLinha;
  return quebra.empty() ? ATexto : foundation::SubstituirTextoRapido(ATexto, quebra, "\r\n");
}

// ---- XML -------------------------------------------------------------------------------------------

bool TNFSeR_Agili::LerXml() {
  LerDocumentoProprio(
      {}, [](const std::string& texto) { return texto.find("Nfse") != std::string::npos ? TtpXML::txmlNFSe : TtpXML::txmlRPS; },
      [&](TNode raiz) {
        // An RPS that replaces an NFS-e names "NfseSubstituida": it is still an RPS.
        const std::string nome = raiz->LocalName();
        if (nome == "Rps" || nome == "DeclaracaoPrestacaoServico" || nome == "InfDeclaracaoPrestacaoServico")
          tpXML = NFSe->tpXML = TtpXML::txmlRPS;
        if (tpXML == TtpXML::txmlNFSe) {
          FpCodCNAE.clear();
          FpCodLCServ.clear();
          LerNfse(raiz);
          return;
        }
        if (nome == "DeclaracaoPrestacaoServico" || nome == "InfDeclaracaoPrestacaoServico") {
          LerDeclaracao(raiz);
          return;
        }
        TNode declaracao = Filho(raiz, "DeclaracaoPrestacaoServico");
        LerDeclaracao(declaracao ? declaracao : Filho(raiz, "InfDeclaracaoPrestacaoServico"));
      });
  return true;
}

void TNFSeR_Agili::LerNfse(TNode ANode) {
  TNFSe& n = *NFSe;
  n.Numero = Texto(ANode, "Numero");
  n.CodigoVerificacao = Texto(ANode, "CodigoAutenticidade");
  n.DataEmissao = DataHora(ANode, "DataEmissao");
  if (TNode situacao = Filho(ANode, "SituacaoNfse")) {
    n.Situacao = Inteiro(situacao, "Codigo");
    if (n.Situacao == -8) n.SituacaoNfse = TStatusNFSe::snNormal;
    if (n.Situacao == -2) {
      n.SituacaoNfse = TStatusNFSe::snCancelado;
      n.MotivoCancelamento = Texto(situacao, "MotivoCancelamento");
    }
  }
  if (TNode orgao = Filho(ANode, "IdentificacaoOrgaoGerador")) {
    if (TNode municipio = Filho(orgao, "Municipio")) {
      n.OrgaoGerador.CodigoMunicipio = Texto(municipio, "CodigoMunicipioIBGE");
      n.OrgaoGerador.Uf = Texto(municipio, "Uf");
    }
  }
  if (TNode prestador = Filho(ANode, "DadosPrestador")) {
    n.Prestador.RazaoSocial = Texto(prestador, "RazaoSocial");
    n.Prestador.NomeFantasia = Texto(prestador, "NomeFantasia");
    if (TNode endereco = Filho(prestador, "Endereco")) LerEndereco(endereco, n.Prestador.Endereco, true);
    if (TNode contato = Filho(prestador, "Contato")) {
      n.Prestador.Contato.Telefone = Texto(contato, "Telefone");
      n.Prestador.Contato.Email = Texto(contato, "Email");
    }
  }
  if (TNode declaracao = Filho(ANode, "DeclaracaoPrestacaoServico")) LerDeclaracao(declaracao);
  LerCampoLink();
}

void TNFSeR_Agili::LerDeclaracao(TNode ANode) {
  if (!ANode) return;
  TNFSe& n = *NFSe;
  if (TNode prestador = Filho(ANode, "IdentificacaoPrestador")) {
    if (TNode doc = Filho(prestador, "CpfCnpj")) {
      std::string cnpj = Texto(doc, "Cnpj");
      n.Prestador.IdentificacaoPrestador.CpfCnpj = cnpj.empty() ? Texto(doc, "Cpf") : cnpj;
    }
    n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = Texto(prestador, "InscricaoMunicipal");
  }
  if (TNode rps = Filho(ANode, "Rps")) {
    n.DataEmissaoRps = Data(rps, "DataEmissao");
    if (TNode id = Filho(rps, "IdentificacaoRps")) {
      n.IdentificacaoRps.Numero = Texto(id, "Numero");
      n.IdentificacaoRps.Serie = Texto(id, "Serie");
      n.InfID.ID = foundation::FiltrarDigitos(n.IdentificacaoRps.Numero) + n.IdentificacaoRps.Serie;
      n.IdentificacaoRps.Tipo = LerCodigoDoProvedor(id, "Tipo", &IOrvoNFSeXProvider::StrToTipoRPS);
    }
  }
  if (TNode tomador = Filho(ANode, "DadosTomador")) {
    TDadosTomador& t = n.Tomador;
    t.RazaoSocial = Texto(tomador, "RazaoSocial");
    t.IdentificacaoTomador.InscricaoEstadual = Texto(tomador, "InscricaoEstadual");
    if (TNode id = Filho(tomador, "IdentificacaoTomador")) {
      t.IdentificacaoTomador.InscricaoMunicipal = Texto(id, "InscricaoMunicipal");
      if (TNode doc = Filho(id, "CpfCnpj")) {
        std::string cpf = Texto(doc, "Cpf");
        t.IdentificacaoTomador.CpfCnpj = cpf.empty() ? Texto(doc, "Cnpj") : cpf;
      }
    }
    if (TNode endereco = Filho(tomador, "Endereco")) LerEndereco(endereco, t.Endereco, false);
    if (TNode contato = Filho(tomador, "Contato")) {
      t.Contato.Telefone = Texto(contato, "Telefone");
      t.Contato.Email = Texto(contato, "Email");
    }
  }
  // Agili's schema admits codes whose meaning its layout does not give (the regime "-3", the
  // exigibility "-9"): like any other code its tables lack they stop the reading naming the field,
  // never another code's meaning in their place.
  if (TNode regime = Filho(ANode, "RegimeEspecialTributacao"))
    n.RegimeEspecialTributacao =
        LerCodigoDoProvedor(regime, "Codigo", &IOrvoNFSeXProvider::StrToRegimeEspecialTributacao);
  n.OptanteSimplesNacional = LerCodigoDoProvedor(ANode, "OptanteSimplesNacional", &IOrvoNFSeXProvider::StrToSimNao);
  n.NfseSubstituida = Texto(ANode, "NfseSubstituida");
  n.OptanteMEISimei = LerCodigoDoProvedor(ANode, "OptanteMEISimei", &IOrvoNFSeXProvider::StrToSimNao);
  TDadosServico& s = n.Servico;
  if (TNode responsavel = Filho(ANode, "ResponsavelISSQN"))
    s.ResponsavelRetencao = LerCodigoDoProvedor(responsavel, "Codigo", &IOrvoNFSeXProvider::StrToResponsavelRetencao);
  if (TNode exigibilidade = Filho(ANode, "ExigibilidadeISSQN"))
    s.ExigibilidadeISS = LerCodigoDoProvedor(exigibilidade, "Codigo", &IOrvoNFSeXProvider::StrToExigibilidadeISS);
  if (TNode lista = Filho(ANode, "ListaServico"))
    for (TNode item : lista->Childrens().FindAllAnyNs("DadosServico")) LerItem(item);
  std::string atividade = Texto(ANode, "CodigoAtividadeEconomica");
  if (atividade.empty()) atividade = Texto(ANode, "CodigoCnaeAtividadeEconomica");
  if (atividade.empty()) atividade = Texto(ANode, "ItemLei116AtividadeEconomica");
  s.CodigoTributacaoMunicipio = atividade;
  s.CodigoCnae = FpCodCNAE;
  s.ItemListaServico = FpCodLCServ;
  s.xItemListaServico = BuscarDescricaoServico(FpCodLCServ);
  s.NumeroProcesso = Texto(ANode, "BeneficioProcesso");
  TValores& v = s.Valores;
  v.ValorServicos = Decimal(ANode, "ValorServicos");
  v.DescontoIncondicionado = Decimal(ANode, "ValorDescontos");
  v.ValorPis = Decimal(ANode, "ValorPis");
  v.ValorCofins = Decimal(ANode, "ValorCofins");
  v.ValorInss = Decimal(ANode, "ValorInss");
  v.ValorIr = Decimal(ANode, "ValorIrrf");
  v.ValorCsll = Decimal(ANode, "ValorCsll");
  v.valorOutrasRetencoes = Decimal(ANode, "ValorOutrasRetencoes");
  v.BaseCalculo = Decimal(ANode, "ValorBaseCalculoISSQN");
  v.Aliquota = rtl::VarToDouble(Conteudo(ANode, "AliquotaISSQN", dfe::TOrvoTipoCampo::tcDe3));
  v.ValorIss = Decimal(ANode, "ValorISSQNCalculado");
  v.RetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll;
  if (LerCodigoDoProvedor(ANode, "ISSQNRetido", &IOrvoNFSeXProvider::StrToSimNao) == TnfseSimNao::snSim) {
    v.IssRetido = TnfseSituacaoTributaria::stRetencao;
    v.ValorIssRetido = v.ValorIss;
  } else {
    v.IssRetido = TnfseSituacaoTributaria::stNormal;
    v.ValorIssRetido = 0;
  }
  v.ValorLiquidoNfse = Decimal(ANode, "ValorLiquido");
  v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
  n.OutrasInformacoes = TextoComQuebras(ANode, "Observacao");
  if (TNode incidencia = Filho(ANode, "MunicipioIncidencia")) {
    s.CodigoMunicipio = Texto(incidencia, "CodigoMunicipioIBGE");
    s.CodigoPais = 1058;
    s.MunicipioIncidencia = Inteiro(incidencia, "CodigoMunicipioIBGE");
  }
}

void TNFSeR_Agili::LerItem(TNode ANode) {
  TItemServicoCollectionItem& item = *NFSe->Servico.ItemServico.New();
  item.Descricao = TextoComQuebras(ANode, "Discriminacao");
  FpCodCNAE = Texto(ANode, "CodigoCnae");
  FpCodLCServ = NormalizarItemLei116Agili(Texto(ANode, "ItemLei116"));
  item.Quantidade = rtl::VarToDouble(Conteudo(ANode, "Quantidade", dfe::TOrvoTipoCampo::tcDe6));
  item.ValorUnitario = Decimal(ANode, "ValorServico");
  item.ValorTotal = item.ValorUnitario * item.Quantidade;
  item.DescontoIncondicionado = Decimal(ANode, "ValorDesconto");
  if (TNode parceiro = Filho(ANode, "DadosProfissionalParceiro")) {
    TDadosProfissionalParceiro& d = item.DadosProfissionalParceiro;
    if (TNode id = Filho(parceiro, "IdentificacaoProfissionalParceiro")) {
      std::string doc = Texto(id, "Cnpj");
      TNode cpfCnpj = Filho(id, "CpfCnpj");
      if (doc.empty()) doc = Texto(cpfCnpj, "Cpf");
      if (doc.empty()) doc = Texto(cpfCnpj, "Cnpj");
      if (doc.size() > 11 && doc.size() < 14) doc = std::string(14 - doc.size(), '0') + doc;
      d.IdentificacaoParceiro.CpfCnpj = doc;
      d.IdentificacaoParceiro.InscricaoMunicipal = Texto(id, "InscricaoMunicipal");
    }
    d.RazaoSocial = Texto(parceiro, "RazaoSocial");
    d.PercentualProfissionalParceiro = Decimal(parceiro, "PercentualProfissionalParceiro");
  }
}

void TNFSeR_Agili::LerEndereco(TNode ANode, TEndereco& AEndereco, bool ALerPais) {
  AEndereco.TipoLogradouro = Texto(ANode, "TipoLogradouro");
  AEndereco.Endereco = Texto(ANode, "Logradouro");
  AEndereco.Numero = Texto(ANode, "Numero");
  AEndereco.Complemento = Texto(ANode, "Complemento");
  AEndereco.Bairro = Texto(ANode, "Bairro");
  if (TNode municipio = Filho(ANode, "Municipio")) {
    Inteiro(municipio, "CodigoMunicipioIBGE");  // the schema's integer: anything else stops the reading
    AEndereco.CodigoMunicipio = CompletarMunicipioAgili(Texto(municipio, "CodigoMunicipioIBGE"));
    AEndereco.UF = Texto(municipio, "Uf");
    std::string uf, nome;
    LerMunicipioIbge(InteiroDoTexto(municipio, "CodigoMunicipioIBGE", AEndereco.CodigoMunicipio), uf, nome);
    AEndereco.xMunicipio = nome;
    if (AEndereco.UF.empty()) AEndereco.UF = uf;
  }
  if (TNode pais = Filho(ANode, "Pais")) {
    Inteiro(pais, "CodigoPaisBacen");
    AEndereco.CodigoPais = static_cast<int32_t>(NumeroDosDigitosAgili(Texto(pais, "CodigoPaisBacen")));
    if (ALerPais) AEndereco.xPais = Texto(pais, "Descricao");
  }
  AEndereco.CEP = Texto(ANode, "Cep");
}

// ---- INI -------------------------------------------------------------------------------------------

bool TNFSeR_Agili::LerIni() {
  rtl::TMemIniFile ini;
  foundation::CarregarIniDeArquivoOuTexto(Arquivo, ini);
  FpTipoXML = ini.ReadString("IdentificacaoNFSe", "TipoXML", "");
  if (FpTipoXML == "NFSE") {
    tpXML = NFSe->tpXML = TtpXML::txmlNFSe;
    LerIniIdentificacaoNFSe(ini);
    LerIniOrgaoGerador(ini);
    LerIniDadosPrestador(ini);
    LerIniPrestador(ini);
    LerIniIdentificacaoRps(ini);
    LerIniTomador(ini);
    LerIniItens(ini);
    LerIniServico(ini);
    LerIniValores(ini);
    TValores& v = NFSe->Servico.Valores;
    v.RetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll;
    if (v.IssRetido == TnfseSituacaoTributaria::stRetencao) v.ValorIssRetido = v.ValorIss;
    if (v.IssRetido == TnfseSituacaoTributaria::stNormal) v.ValorIssRetido = 0;
    v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
  } else {
    tpXML = NFSe->tpXML = TtpXML::txmlRPS;
    LerIniIdentificacaoNFSe(ini);
    LerIniPrestador(ini);
    LerIniIdentificacaoRps(ini);
    LerIniTomador(ini);
    LerIniIntermediario(ini);
    LerIniConstrucaoCivil(ini);
    LerIniServico(ini);
    LerIniValores(ini);
    LerIniItens(ini);
  }
  return true;
}

void TNFSeR_Agili::LerIniIdentificacaoNFSe(const rtl::TMemIniFile& AIni) {
  const char* s = "IdentificacaoNFSe";
  if (!AIni.SectionExists(s)) return;
  TNFSe& n = *NFSe;
  n.NfseSubstituida = AIni.ReadString(s, "NfseSubstituida", "");
  if (tpXML != TtpXML::txmlNFSe) return;
  n.Numero = AIni.ReadString(s, "Numero", "");
  n.CodigoVerificacao = AIni.ReadString(s, "CodigoVerificacao", "");
  // Without a status the note keeps its own; a status the table lacks stops the reading.
  if (ini::ValorPreenchidoDoIni(AIni, s, "StatusNFSe"))
    n.SituacaoNfse = ini::CodigoDoIni(AIni, s, "StatusNFSe", "", StrParaStatusNFSe);
  n.MotivoCancelamento = AIni.ReadString(s, "MotivoCancelamento", "");
}

void TNFSeR_Agili::LerIniOrgaoGerador(const rtl::TMemIniFile& AIni) {
  const char* s = "OrgaoGerador";
  if (!AIni.SectionExists(s)) return;
  NFSe->OrgaoGerador.CodigoMunicipio = AIni.ReadString(s, "CodigoMunicipio", "");
  NFSe->OrgaoGerador.Uf = AIni.ReadString(s, "UF", "");
}

void TNFSeR_Agili::LerIniDadosPrestador(const rtl::TMemIniFile& AIni) {
  const char* s = "DadosPrestador";
  if (!AIni.SectionExists(s)) return;
  TDadosPrestador& p = NFSe->Prestador;
  p.RazaoSocial = AIni.ReadString(s, "RazaoSocial", "");
  p.NomeFantasia = AIni.ReadString(s, "NomeFantasia", "");
  LerIniEnderecoAgili(AIni, s, p.Endereco, p.Contato);
  // The issuer's district may come in ANSI bytes.
  if (!rtl::IsValidUtf8(p.Endereco.Bairro)) p.Endereco.Bairro = rtl::Cp1252ToUtf8(p.Endereco.Bairro);
}

void TNFSeR_Agili::LerIniPrestador(const rtl::TMemIniFile& AIni) {
  const char* s = "Prestador";
  if (!AIni.SectionExists(s)) return;
  TNFSe& n = *NFSe;
  IOrvoNFSeXProvider& p = Owner();
  n.RegimeEspecialTributacao = ini::CodigoDoIni(AIni, s, "Regime", "0",
      [&p](bool& ok, std::string_view t) { return p.StrToRegimeEspecialTributacao(ok, t); });
  n.OptanteSimplesNacional = ini::CodigoDoIni(AIni, s, "OptanteSN", "1",
      [&p](bool& ok, std::string_view t) { return p.StrToSimNao(ok, t); });
  n.OptanteMEISimei = ini::CodigoDoIni(AIni, s, "OptanteMEISimei", "",
      [&p](bool& ok, std::string_view t) { return p.StrToSimNao(ok, t); });
  n.Prestador.IdentificacaoPrestador.CpfCnpj = AIni.ReadString(s, "CNPJ", "");
  n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = AIni.ReadString(s, "InscricaoMunicipal", "");
}

void TNFSeR_Agili::LerIniIdentificacaoRps(const rtl::TMemIniFile& AIni) {
  const char* s = "IdentificacaoRps";
  if (!AIni.SectionExists(s)) return;
  TNFSe& n = *NFSe;
  n.OutrasInformacoes = ComQuebras(AIni.ReadString(s, "OutrasInformacoes", ""));
  n.IdentificacaoRps.Numero = AIni.ReadString(s, "Numero", "0");
  n.IdentificacaoRps.Serie = AIni.ReadString(s, "Serie", "0");
  n.IdentificacaoRps.Tipo = ini::CodigoDoIni(AIni, s, "Tipo", "1",
      [this](bool& ok, std::string_view t) { return Owner().StrToTipoRPS(ok, t); });
  if (!AIni.ReadString(s, "DataEmissao", "").empty()) n.DataEmissao = ini::DataDoIni(AIni, s, "DataEmissao");
}

void TNFSeR_Agili::LerIniTomador(const rtl::TMemIniFile& AIni) {
  const char* s = "Tomador";
  if (!AIni.SectionExists(s)) return;
  TDadosTomador& t = NFSe->Tomador;
  t.IdentificacaoTomador.CpfCnpj = AIni.ReadString(s, "CNPJCPF", "");
  t.IdentificacaoTomador.InscricaoMunicipal = AIni.ReadString(s, "InscricaoMunicipal", "");
  t.IdentificacaoTomador.InscricaoEstadual = AIni.ReadString(s, "InscricaoEstadual", "");
  t.RazaoSocial = AIni.ReadString(s, "RazaoSocial", "");
  LerIniEnderecoAgili(AIni, s, t.Endereco, t.Contato);
}

void TNFSeR_Agili::LerIniIntermediario(const rtl::TMemIniFile& AIni) {
  const char* s = "Intermediario";
  if (!AIni.SectionExists(s)) return;
  TDadosIntermediario& i = NFSe->Intermediario;
  i.Identificacao.CpfCnpj = AIni.ReadString(s, "CNPJCPF", "");
  i.Identificacao.InscricaoMunicipal = AIni.ReadString(s, "InscricaoMunicipal", "");
  i.RazaoSocial = AIni.ReadString(s, "RazaoSocial", "");
}

void TNFSeR_Agili::LerIniConstrucaoCivil(const rtl::TMemIniFile& AIni) {
  const char* s = "ConstrucaoCivil";
  if (!AIni.SectionExists(s)) return;
  NFSe->ConstrucaoCivil.CodigoObra = AIni.ReadString(s, "CodigoObra", "");
  NFSe->ConstrucaoCivil.Art = AIni.ReadString(s, "Art", "");
}

void TNFSeR_Agili::LerIniServico(const rtl::TMemIniFile& AIni) {
  const char* s = "Servico";
  if (!AIni.SectionExists(s)) return;
  TDadosServico& sv = NFSe->Servico;
  IOrvoNFSeXProvider& p = Owner();
  sv.ItemListaServico = AIni.ReadString(s, "ItemListaServico", "");
  sv.CodigoCnae = AIni.ReadString(s, "CodigoCnae", "");
  sv.CodigoTributacaoMunicipio = AIni.ReadString(s, "CodigoTributacaoMunicipio", "");
  sv.ExigibilidadeISS = ini::CodigoDoIni(AIni, s, "ExigibilidadeISS", "1",
      [&p](bool& ok, std::string_view t) { return p.StrToExigibilidadeISS(ok, t); });
  sv.MunicipioIncidencia = foundation::InteiroDoFormularioIni(AIni, s, "MunicipioIncidencia", 0);
  sv.NumeroProcesso = AIni.ReadString(s, "NumeroProcesso", "");
  sv.ResponsavelRetencao = ini::CodigoDoIni(AIni, s, "ResponsavelRetencao", "",
      [&p](bool& ok, std::string_view t) { return p.StrToResponsavelRetencao(ok, t); });
  sv.CodigoNBS = AIni.ReadString(s, "CodigoNBS", "");
  if (tpXML != TtpXML::txmlNFSe) return;
  sv.CodigoMunicipio = AIni.ReadString(s, "CodigoMunicipio", "");
  sv.CodigoPais = foundation::InteiroDoFormularioIni(AIni, s, "CodigoPais", 0);
}

void TNFSeR_Agili::LerIniValores(const rtl::TMemIniFile& AIni) {
  const std::string s = "Valores";
  if (!AIni.SectionExists(s)) return;
  TValores& v = NFSe->Servico.Valores;
  v.ValorServicos = foundation::DecimalDoFormularioIni(AIni, s, "ValorServicos", 0);
  v.ValorPis = foundation::DecimalDoFormularioIni(AIni, s, "ValorPis", 0);
  v.ValorCofins = foundation::DecimalDoFormularioIni(AIni, s, "ValorCofins", 0);
  v.ValorInss = foundation::DecimalDoFormularioIni(AIni, s, "ValorInss", 0);
  v.ValorIr = foundation::DecimalDoFormularioIni(AIni, s, "ValorIr", 0);
  v.ValorCsll = foundation::DecimalDoFormularioIni(AIni, s, "ValorCsll", 0);
  v.IssRetido = ini::CodigoDoIni(AIni, s, "ISSRetido", "0",
      [this](bool& ok, std::string_view t) { return Owner().StrToSituacaoTributaria(ok, t); });
  v.valorOutrasRetencoes = foundation::DecimalDoFormularioIni(AIni, s, "valorOutrasRetencoes", 0);
  v.DescontoIncondicionado = foundation::DecimalDoFormularioIni(AIni, s, "DescontoIncondicionado", 0);
  v.BaseCalculo = foundation::DecimalDoFormularioIni(AIni, s, "BaseCalculo", 0);
  v.Aliquota = foundation::DecimalDoFormularioIni(AIni, s, "Aliquota", 0);
  v.ValorIss = foundation::DecimalDoFormularioIni(AIni, s, "ValorIss", 0);
  v.ValorLiquidoNfse = foundation::DecimalDoFormularioIni(AIni, s, "ValorLiquidoNfse", 0);
}

void TNFSeR_Agili::LerIniItens(const rtl::TMemIniFile& AIni) {
  for (int i = 1;; ++i) {
    const std::string secao = SecaoNumeradaAgili("Itens", i);
    const std::string descricao = AIni.ReadString(secao, "Descricao", "FIM");
    if (descricao == "FIM") break;
    TItemServicoCollectionItem& item = *NFSe->Servico.ItemServico.New();
    item.Descricao = ComQuebras(descricao);
    item.ItemListaServico = AIni.ReadString(secao, "ItemListaServico", "");
    item.CodServ = AIni.ReadString(secao, "CodServico", "");
    item.CodigoCnae = AIni.ReadString(secao, "CodigoCnae", "");
    item.Quantidade = foundation::DecimalDoFormularioIni(AIni, secao, "Quantidade", 0);
    item.ValorUnitario = foundation::DecimalDoFormularioIni(AIni, secao, "ValorUnitario", 0);
    item.DescontoIncondicionado = foundation::DecimalDoFormularioIni(AIni, secao, "DescontoIncondicionado", 0);
    item.AliqIBS = foundation::DecimalDoFormularioIni(AIni, secao, "AliqIBS", 0);
    item.AliqCBS = foundation::DecimalDoFormularioIni(AIni, secao, "AliqCBS", 0);
    const std::string parceiro = SecaoNumeradaAgili("DadosProssionalParceiro", i);
    if (!AIni.SectionExists(parceiro)) continue;
    TDadosProfissionalParceiro& d = item.DadosProfissionalParceiro;
    d.IdentificacaoParceiro.CpfCnpj = AIni.ReadString(parceiro, "CpfCnpj", "");
    d.IdentificacaoParceiro.InscricaoMunicipal = AIni.ReadString(parceiro, "InscricaoMunicipal", "");
    d.RazaoSocial = AIni.ReadString(parceiro, "RazaoSocial", "");
    try {
      d.PercentualProfissionalParceiro =
          foundation::ConverterTextoEmFloatEstrito(AIni.ReadString(parceiro, "PercentualProfissionalParceiro", ""));
    } catch (const std::exception&) {
      d.PercentualProfissionalParceiro = 0;
    }
  }
}

}  // namespace orvo::nfse
