// ecf/paf/rfd.cpp — the daily fiscal record file: pending lines through the day, the day file at
// the Z reduction or at a new movement day.
#include "ecf/paf/rfd.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "ecf/ecf_utils.h"
#include "ecf/orvo_ecf.h"
#include "foundation/util_bytes.h"
#include "foundation/util_datetime.h"
#include "foundation/util_filesio.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "platform/rtl/format_float.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::ecf {

namespace {

namespace fs = std::filesystem;

std::string Barras(std::string texto) {
  std::replace(texto.begin(), texto.end(), '\\', '/');
  return texto;
}


std::string Digitos(const std::string& texto, size_t n) {
  return rtl::Trim(foundation::FiltrarDigitos(texto)).substr(0, n);
}

std::string Pendente(const std::string& pasta, const char* nome) { return pasta + "/" + nome; }

void Anexar(const std::string& arquivo, const std::string& bytes) { rtl::AppendFileBytes(arquivo, bytes); }

std::string DataHoraOuMascara(rtl::TDateTime dh) {
  return dh > 0 ? rtl::FormatDateTime("yyyymmddhhnnss", dh) : std::string("YYYYMMDDhhnnss");
}

}  // namespace

TOrvoRFD::TOrvoRFD(foundation::TOrvoComponent* AOwner) : foundation::TOrvoComponent(AOwner), FEAD(this) {
  Desativar();
}

TOrvoRFD::~TOrvoRFD() {
  AvisarRemocao();
}

void TOrvoRFD::Notification(const foundation::TOrvoComponent* AComponent) {
  foundation::TOrvoComponent::Notification(AComponent);
  if (AComponent && AComponent == FECF) {
    FECF = nullptr;
    FAtivo = false;
  }
}

void TOrvoRFD::SetECF(TOrvoECF* AValue) {
  if (AValue == FECF) return;
  TOrvoECF* antigo = FECF;
  FECF = nullptr;
  if (antigo) {
    RemoveFreeNotification(antigo);
    if (antigo->RFD() == this) antigo->SetRFD(nullptr);
  }
  FECF = AValue;
  if (AValue) {
    FreeNotification(AValue);
    if (AValue->RFD() != this) AValue->SetRFD(this);
  }
}

void TOrvoRFD::SetAtivo(bool AValue) {
  if (AValue)
    Ativar();
  else
    Desativar();
}

std::string TOrvoRFD::DirRFD() {
  if (FDirRFD.empty()) FDirRFD = foundation::PastaDoPrograma() + "RFD";
  return FDirRFD;
}

void TOrvoRFD::SetDirRFD(const std::string& AValue) {
  const std::string valor = foundation::PastaSemBarra(Barras(AValue));
  if (valor == FDirRFD) return;
  if (FAtivo) throw std::runtime_error("DirRFD não pode ser modificado com o OrvoRFD Ativo");
  FDirRFD = valor;
}

void TOrvoRFD::CriarPasta(const std::string& pasta) const {
  std::error_code erro;
  if (fs::is_directory(pasta)) return;
  fs::create_directories(pasta, erro);
  if (!fs::is_directory(pasta)) throw EOrvoRFDDirInvalido("Erro ao criar o diretório: " + pasta);
}

void TOrvoRFD::Normalizar() {
  SH_Linha1 = SH_Linha1.substr(0, 42);
  SH_Linha2 = SH_Linha2.substr(0, 42);
  SH_NumeroAplicativo = SH_NumeroAplicativo.substr(0, 2);
  SH_NomeAplicativo = SH_NomeAplicativo.substr(0, 40);
  SH_RazaoSocial = SH_RazaoSocial.substr(0, 40);
  SH_VersaoAplicativo = SH_VersaoAplicativo.substr(0, 10);
  SH_CNPJ = Digitos(SH_CNPJ, std::string::npos);
  SH_IE = Digitos(SH_IE, std::string::npos);
  SH_IM = Digitos(SH_IM, std::string::npos);
  SH_COO = Digitos(SH_COO, std::string::npos);
  AtoCotepe = AtoCotepe.substr(0, 15);
  ECF_RFDID = rtl::Utf8UpperCase(ECF_RFDID).substr(0, 3);
  CONT_RazaoSocial = rtl::Trim(CONT_RazaoSocial.substr(0, 40));
  CONT_CNPJ = Digitos(CONT_CNPJ, 14);
  CONT_IE = Digitos(CONT_IE, 14);
  CONT_Endereco = rtl::Trim(CONT_Endereco.substr(0, 120));
}

void TOrvoRFD::Desativar() {
  FAtivo = false;
  FDirECF.clear();
  FDirECFLog.clear();
  FArqRFD.clear();
  FArqReducaoZ.clear();
  FDirECFMes.clear();
  ECF_RFDID.clear();
  ECF_NumSerie.clear();
  CONT_RazaoSocial.clear();
  CONT_CNPJ.clear();
  CONT_IE.clear();
  CONT_Endereco.clear();
  FDiaMov = 0;
  ECF_CROAtual = 0;
  ECF_DataHoraSwBasico = 0;
  CONT_DataHoraCadastro = 0;
  AtoCotepe = "PC5207 01.00.00";
  CONT_NumUsuario = -1;
  CONT_CROCadastro = -1;
  CONT_GTCadastro = -1.0;
}

void TOrvoRFD::Ativar() {
  if (FAtivo) return;
  Desativar();
  CriarPasta(DirRFD());
  CriarArqRFDID(ArqRFDID());
  if (!FECF) throw std::runtime_error("OrvoRFD não está associado a OrvoECF");
  if (!FECF->Ativo()) throw std::runtime_error("OrvoECF associado a OrvoRFD não está Ativo");
  ECF_NumSerie = rtl::Trim(FECF->NumSerie());
  FDirECF = DirRFD() + "/" + PastaDoECFRFD(ECF_NumSerie);
  CriarPasta(FDirECF);
  FDirECFLog = FDirECF + "/log";
  CriarPasta(FDirECFLog);
  CarregarCupom();

  std::string cnpj, ie;
  if (FECF->Modelo() != ecfSchalter) {
    cnpj = FECF->CNPJ();
    ie = FECF->IE();
  }
  const auto cro = static_cast<int32_t>(ContadorRFD(FECF->NumCRO()));
  const std::string rfdid = FECF->RFDID();
  if (fs::exists(ArqINI())) {
    LerINI();
    if (cro != 0) ECF_CROAtual = cro;
  } else {
    CONT_CNPJ = cnpj;
    CONT_IE = ie;
    ECF_CROAtual = cro;
    ECF_RFDID = rfdid;
    AtoCotepe = "PC5207 01.00.00";
    SetDiaMov(FECF->DataMovimento());
    GravarINI();
  }
  FAtivo = true;
  VerificaNovoDia();
}

std::string TOrvoRFD::NomeArqRFD(rtl::TDateTime DtMov) const {
  return NomeArquivoRFD(FDirECF, ECF_RFDID, ECF_NumSerie, DtMov);
}

void TOrvoRFD::SetDiaMov(rtl::TDateTime AValue) {
  FDiaMov = static_cast<double>(static_cast<int64_t>(AValue));
  FArqRFD = NomeArqRFD(FDiaMov);
  FDirECFMes = FArqRFD.substr(0, FArqRFD.find_last_of('/'));
  FArqReducaoZ = FDirECFMes + "/rz" + rtl::FormatDateTime("yymmdd", FDiaMov) + ".ini";
}

void TOrvoRFD::VerificaNovoDia() {
  rtl::TDateTime dia = FDiaMov;
  try {
    dia = static_cast<double>(static_cast<int64_t>(FECF->DataMovimento()));
  } catch (const std::exception&) {
    // The printer's date could not be read: the day stays.
  }
  if (dia != FDiaMov) {
    if (!fs::exists(FArqRFD)) {
      if (!fs::exists(FArqReducaoZ)) RecuperarReducaoZ();
      GerarArquivoRFD();
    }
    SetDiaMov(dia);
    GravarINI();
  }
  CriarPasta(FDirECFMes);
}

void TOrvoRFD::RecuperarReducaoZ() {
  std::string dados;
  try {
    dados = FECF->DadosUltimaReducaoZ();
  } catch (const std::exception&) {
    return;
  }
  if (dados.empty()) return;
  rtl::TMemIniFile ini;
  ini.SetText(dados);
  if (ini.ReadString("ECF", "DataMovimento", "") != rtl::FormatDateTime("dd/mm/yy", FDiaMov)) return;
  ini.WriteString("ECF", "DataHoraEmissao", rtl::FormatDateTime("yyyymmddhhnnss", rtl::Now()));
  CriarPasta(FDirECFMes);
  rtl::TStringList linhas;
  ini.GetStrings(linhas);
  std::string texto;
  for (int i = 0; i < linhas.Count(); ++i) texto += linhas[i] + "\r\n";
  rtl::SaveFileBytesAtomically(FArqReducaoZ, texto);
}

void TOrvoRFD::LerINI() {
  const std::string arquivo = ArqINI();
  if (!fs::exists(arquivo)) throw std::runtime_error("Arquivo: " + arquivo + " não encontrado.");
  const rtl::TMemIniFile ini(arquivo);
  ECF_CROAtual = ini.ReadInteger("ECF", "CROAtual", 0);
  ECF_RFDID = rtl::Trim(ini.ReadString("ECF", "RFDID", ""));
  AtoCotepe = ini.ReadString("ECF", "VersaoAtoCotepe", "PC5207 01.00.00");
  ECF_DataHoraSwBasico = foundation::TextoCompactoParaDataHora(ini.ReadString("ECF", "DataHoraSwBasico", ""));
  CONT_RazaoSocial = ini.ReadString("CONTRIBUINTE", "Nome", "");
  CONT_CNPJ = ini.ReadString("CONTRIBUINTE", "CNPJ", "");
  CONT_IE = ini.ReadString("CONTRIBUINTE", "IE", "");
  CONT_Endereco = ini.ReadString("CONTRIBUINTE", "Endereco", "");
  CONT_NumUsuario = ini.ReadInteger("CONTRIBUINTE", "NumUsuario", -1);
  CONT_DataHoraCadastro = foundation::TextoCompactoParaDataHora(ini.ReadString("CONTRIBUINTE", "DataHoraCadastro", ""));
  CONT_CROCadastro = ini.ReadInteger("CONTRIBUINTE", "CROCadastro", -1);
  CONT_GTCadastro = ini.ReadFloat("CONTRIBUINTE", "GTCadastro", -1);
  Normalizar();
  SetDiaMov(foundation::TextoCompactoParaDataHora(ini.ReadString("ECF", "DiaMov", "")));
}

void TOrvoRFD::GravarINI() {
  Normalizar();
  rtl::TMemIniFile ini(ArqINI());
  ini.WriteString("ECF", "DiaMov", rtl::FormatDateTime("yyyymmdd", FDiaMov));
  ini.WriteInteger("ECF", "CROAtual", ECF_CROAtual);
  ini.WriteString("ECF", "RFDID", ECF_RFDID + " ");
  ini.WriteString("ECF", "VersaoAtoCotepe", AtoCotepe);
  ini.WriteString("ECF", "DataHoraSwBasico", DataHoraOuMascara(ECF_DataHoraSwBasico));
  ini.WriteString("CONTRIBUINTE", "Nome", CONT_RazaoSocial + " ");
  ini.WriteString("CONTRIBUINTE", "CNPJ", CONT_CNPJ + " ");
  ini.WriteString("CONTRIBUINTE", "IE", CONT_IE + " ");
  ini.WriteString("CONTRIBUINTE", "Endereco", CONT_Endereco + " ");
  ini.WriteInteger("CONTRIBUINTE", "NumUsuario", CONT_NumUsuario);
  ini.WriteString("CONTRIBUINTE", "DataHoraCadastro", DataHoraOuMascara(CONT_DataHoraCadastro));
  ini.WriteInteger("CONTRIBUINTE", "CROCadastro", CONT_CROCadastro);
  ini.WriteFloat("CONTRIBUINTE", "GTCadastro", CONT_GTCadastro);
  ini.UpdateFile();
}

// ---- Checks ----

void TOrvoRFD::VerificaParametros() {
  if (!FAtivo) throw std::runtime_error("OrvoRFD não está Ativo");
  if (!FECF) throw std::runtime_error("OrvoRFD não está associado a OrvoECF");
  if (!FECF->Ativo()) throw std::runtime_error("OrvoECF não está Ativo");
  if (IgnoraEcfMfd && FECF->MFD()) throw std::runtime_error("ECFs com MFD devem gerar arquivo conforme CAT 17/04");
  Normalizar();
  if (SH_CNPJ.empty() || SH_NomeAplicativo.empty() || SH_RazaoSocial.empty() || SH_VersaoAplicativo.empty())
    throw EOrvoRFDSH_Invalido(
        "Dados da Software House incompletos. \r\n\r\nFavor informar ao OrvoRFD os campos: \r\n"
        "SH_RazaoSocial, SH_CNPJ, \r\nSH_NomeAplicativo, SH_VersaoAplicativo");

  std::string marca;
  const std::string rfdid = AchaRFDID(ECF_RFDID);
  if (rfdid.empty())
    marca = "RFDID (" + ECF_RFDID + ") não encontrado.";
  else if (rfdid.find('|') == std::string::npos)
    marca = "RFDID (" + ECF_RFDID + ") não especifica o modelo.";
  if (!marca.empty()) marca += "Consulte o arquivo:\r\n" + ArqRFDID() + "\r\n";
  if (ECF_CROAtual == 0) marca += "CRO Atual do ECF, não definido ";
  if (!marca.empty()) marca += "\r\n";

  std::string contribuinte;
  if (CONT_RazaoSocial.empty()) contribuinte += "Razão Social, ";
  if (CONT_CNPJ.empty()) contribuinte += "CNPJ, ";
  if (CONT_Endereco.empty()) contribuinte += "Endereço, ";
  if (!contribuinte.empty())
    contribuinte += "\r\ndo Contribuinte, não definido(s).\r\n(Obtenha esses dados no Cabeçalho da Leitura X)\r\n\r\n";

  std::string usuario;
  if (CONT_NumUsuario <= 0) usuario += "Numero de Usuário, \r\n";
  if (CONT_DataHoraCadastro == 0) usuario += "Data/Hora do Cadastro, \r\n";
  if (CONT_CROCadastro < 0) usuario += "CRO no momento do Cadastro, \r\n";
  if (!usuario.empty())
    usuario += "do Usuário atual do ECF, não definido(s).\r\n(Obtenha esses dados a partir de uma Leitura da Memória "
               "Fiscal)";

  const std::string queixas = marca + contribuinte + usuario;
  if (!rtl::Trim(queixas).empty())
    throw EOrvoRFDINIIncompleto("Arquivo \"OrvoRFD.ini\" não configurado corretamente\r\n" + ArqINI() + "\r\n\r\n" +
                                queixas);
}

// ---- Pending lines ----

std::string TOrvoRFD::Hash(const std::string& linha) const {
  std::string hash;
  if (OnCalcHashLog) {
    OnCalcHashLog(linha, hash);
    return hash;
  }
  std::string chave;
  if (OnGetKeyHashLog) OnGetKeyHashLog(chave);
  if (chave.empty()) chave = CONT_CNPJ;
  return DigitosRFD(foundation::CalcularCrc16(foundation::TextoParaAnsi(linha + chave)), 8);
}

void TOrvoRFD::GravarLinhaPendente(const std::string& arquivo, const std::string& linha) const {
  const std::string hash = Hash(linha);
  Anexar(arquivo, foundation::TextoParaAnsi(linha + (hash.empty() ? "" : "|$|" + hash) + "\r\n"));
}

std::string TOrvoRFD::LinhaValida(const std::string& linhaComHash, bool& valida) const {
  const size_t marca = linhaComHash.find("|$|");
  if (marca == std::string::npos) {
    valida = true;
    return linhaComHash;
  }
  const std::string linha = linhaComHash.substr(0, marca);
  valida = rtl::Trim(linhaComHash.substr(marca + 3)) == Hash(rtl::Trim(linha));
  return linha;
}

// ---- The coupon in progress ----

void TOrvoRFD::CarregarCupom() {
  FCupom.Zerar();
  if (!fs::exists(ArqCupom())) return;
  const rtl::TMemIniFile ini(ArqCupom());
  FCupom.COO = ini.ReadInteger("Cupom", "COO", 0);
  FCupom.CCF = ini.ReadInteger("Cupom", "CCF", 0);
  FCupom.DataEmissao = foundation::TextoCompactoParaDataHora(ini.ReadString("Cupom", "DataEmissao", ""));
  FCupom.Desconto = ini.ReadFloat("Cupom", "Desconto", 0);
  FCupom.SetTipoDesconto(ini.ReadString("Cupom", "TipoDesconto", "V").append("V")[0]);
  FCupom.Acrescimo = ini.ReadFloat("Cupom", "Acrescimo", 0);
  FCupom.SetTipoAcrescimo(ini.ReadString("Cupom", "TipoAcrescimo", "V").append("V")[0]);
  FCupom.SetOrdemDA(ini.ReadString("Cupom", "OdemDA", "D").append("D")[0]);
  FCupom.SetCancelado(ini.ReadString("Cupom", "Cancelado", "N").append("N")[0]);
  FCupom.SubTotal = ini.ReadFloat("Cupom", "SubTotal", 0);
  FCupom.TotalLiquido = ini.ReadFloat("Cupom", "TotalLiquido", 0);
  FCupom.NomeConsumidor = ini.ReadString("Cupom", "NomeConsumidor", "");
  FCupom.SetDoctoConsumidor(ini.ReadString("Cupom", "DoctoConsumidor", ""));
  for (int i = 0;; ++i) {
    const std::string secao = "Item_Cupom" + DigitosRFD(i, 3);
    const std::string descricao = ini.ReadString(secao, "Descricao", "*FIM*");
    if (descricao == "*FIM*") break;
    TOrvoRFDItemCupom* item = FCupom.Itens.New();
    item->Descricao = descricao;
    item->Codigo = ini.ReadString(secao, "Codigo", "");
    item->Qtd = ini.ReadFloat(secao, "Qtd", 0);
    item->ValorUnitario = ini.ReadFloat(secao, "ValorUnit", 0);
    item->Aliquota = ini.ReadString(secao, "Aliquota", "");
    item->Unidade = ini.ReadString(secao, "Unidade", "");
    item->Desconto = ini.ReadFloat(secao, "Desconto", 0);
    item->Acrescimo = ini.ReadFloat(secao, "Acrescimo", 0);
    item->SetCancelado(ini.ReadString(secao, "Cancelado", "N").append("N")[0]);
  }
  for (int i = 0;; ++i) {
    const std::string secao = "Pagamento_Cupom" + DigitosRFD(i, 2);
    const std::string descricao = ini.ReadString(secao, "Descricao", "*FIM*");
    if (descricao == "*FIM*") break;
    TOrvoRFDPagamentoCupom* p = FCupom.Pagamentos.New();
    p->Descricao = descricao;
    p->ValorPago = ini.ReadFloat(secao, "ValorPago", 0);
  }
}

void TOrvoRFD::SalvarCupom() {
  rtl::TMemIniFile ini(ArqCupom());
  ini.WriteInteger("Cupom", "COO", FCupom.COO);
  ini.WriteInteger("Cupom", "CCF", FCupom.CCF);
  ini.WriteString("Cupom", "DataEmissao", rtl::FormatDateTime("yyyymmdd", FCupom.DataEmissao));
  ini.WriteFloat("Cupom", "Desconto", FCupom.Desconto);
  ini.WriteString("Cupom", "TipoDesconto", std::string(1, FCupom.TipoDesconto()));
  ini.WriteFloat("Cupom", "Acrescimo", FCupom.Acrescimo);
  ini.WriteString("Cupom", "TipoAcrescimo", std::string(1, FCupom.TipoAcrescimo()));
  ini.WriteString("Cupom", "OdemDA", std::string(1, FCupom.OrdemDA()));
  ini.WriteString("Cupom", "Cancelado", std::string(1, FCupom.Cancelado()));
  ini.WriteFloat("Cupom", "SubTotal", FCupom.SubTotal);
  ini.WriteFloat("Cupom", "TotalLiquido", FCupom.TotalLiquido);
  ini.WriteString("Cupom", "NomeConsumidor", FCupom.NomeConsumidor);
  ini.WriteString("Cupom", "DoctoConsumidor", FCupom.DoctoConsumidor());
  int i = 0;
  for (const TOrvoRFDItemCupom* item : FCupom.Itens) {
    const std::string secao = "Item_Cupom" + DigitosRFD(i++, 3);
    ini.WriteString(secao, "Codigo", item->Codigo);
    ini.WriteString(secao, "Descricao", item->Descricao);
    ini.WriteFloat(secao, "Qtd", item->Qtd);
    ini.WriteFloat(secao, "ValorUnit", item->ValorUnitario);
    ini.WriteString(secao, "Aliquota", item->Aliquota);
    ini.WriteString(secao, "Unidade", item->Unidade);
    ini.WriteFloat(secao, "Desconto", item->Desconto);
    ini.WriteFloat(secao, "Acrescimo", item->Acrescimo);
    ini.WriteString(secao, "Cancelado", std::string(1, item->Cancelado()));
  }
  while (ini.SectionExists("Item_Cupom" + DigitosRFD(i, 3))) ini.EraseSection("Item_Cupom" + DigitosRFD(i++, 3));
  i = 0;
  for (const TOrvoRFDPagamentoCupom* p : FCupom.Pagamentos) {
    const std::string secao = "Pagamento_Cupom" + DigitosRFD(i++, 2);
    ini.WriteString(secao, "Descricao", p->Descricao);
    ini.WriteFloat(secao, "ValorPago", p->ValorPago);
  }
  while (ini.SectionExists("Pagamento_Cupom" + DigitosRFD(i, 2)))
    ini.EraseSection("Pagamento_Cupom" + DigitosRFD(i++, 2));
  ini.UpdateFile();
}

void TOrvoRFD::FecharCupomPendente() {
  if (!fs::exists(ArqCupom())) {
    FCupom.Zerar();
    return;
  }
  GravarLinhaPendente(Pendente(FDirECFLog, "e14.txt"), LinhaPendenteCupom(FCupom));
  const char arredonda = FECF && FECF->Arredonda() ? 'A' : 'T';
  for (int i = 0; i < FCupom.Itens.Count(); ++i)
    GravarLinhaPendente(Pendente(FDirECFLog, "e15.txt"), LinhaPendenteItem(FCupom, i, arredonda));
  const int64_t gnf = FECF ? ContadorRFD(FECF->NumGNF()) : 0;
  for (const TOrvoRFDPagamentoCupom* p : FCupom.Pagamentos)
    GravarLinhaPendente(Pendente(FDirECFLog, "e21.txt"),
                        LinhaPendentePagamento(FCupom.COO, FCupom.CCF, gnf, p->Descricao, p->ValorPago));
  FCupom.Zerar();
  fs::remove(ArqCupom());
}

// ---- Entry points ----

void TOrvoRFD::AbreCupom() {
  FecharCupomPendente();
  if (static_cast<int64_t>(rtl::Now()) > static_cast<int64_t>(FDiaMov)) VerificaNovoDia();
  FCupom.CCF = static_cast<int32_t>(ContadorRFD(FECF->NumCCF()));
  FCupom.COO = static_cast<int32_t>(ContadorRFD(FECF->NumCupom()));
  FCupom.DataEmissao = rtl::Now();
  FCupom.NomeConsumidor = FECF->Consumidor().Nome();
  FCupom.SetDoctoConsumidor(FECF->Consumidor().Documento());
  SalvarCupom();
}

void TOrvoRFD::VendeItem(const std::string& Codigo, const std::string& Descricao, double Qtd, double ValorUnitario,
                         const std::string& Unidade, double ValorDescAcres, const std::string& Aliquota) {
  TOrvoRFDItemCupom* item = FCupom.Itens.New();
  item->Codigo = Codigo;
  item->Descricao = Descricao;
  item->Qtd = Qtd;
  item->ValorUnitario = ValorUnitario;
  item->Unidade = Unidade;
  item->Aliquota = Aliquota;
  if (ValorDescAcres < 0)
    item->Desconto = -ValorDescAcres;
  else
    item->Acrescimo = ValorDescAcres;
  SalvarCupom();
}

void TOrvoRFD::CancelaItemVendido(int32_t NumItem) {
  if (NumItem < 1 || NumItem > FCupom.Itens.Count()) return;
  FCupom.Itens[NumItem - 1]->SetCancelado('S');
  SalvarCupom();
}

void TOrvoRFD::SubTotalizaCupom(double DescontoAcrescimo) {
  if (DescontoAcrescimo > 0)
    FCupom.Acrescimo = DescontoAcrescimo;
  else
    FCupom.Desconto = -DescontoAcrescimo;
  FCupom.TotalLiquido = FECF->Subtotal();
  FCupom.SubTotal = ArredondarCentavos(FCupom.TotalLiquido - DescontoAcrescimo);
  SalvarCupom();
}

void TOrvoRFD::EfetuaPagamento(const std::string& DescricaoFormaPagto, double Valor) {
  if (fs::exists(ArqCupom())) {
    TOrvoRFDPagamentoCupom* p = FCupom.Pagamentos.New();
    p->Descricao = DescricaoFormaPagto.substr(0, 15);
    p->ValorPago = Valor;
    SalvarCupom();
  } else {
    GravarLinhaPendente(Pendente(FDirECFLog, "e21.txt"),
                        LinhaPendentePagamento(ContadorRFD(FECF->NumCupom()), ContadorRFD(FECF->NumCCF()),
                                               ContadorRFD(FECF->NumGNF()), DescricaoFormaPagto, Valor));
  }
}

void TOrvoRFD::FechaCupom() {
  if (FECF->Consumidor().Atribuido()) {
    FCupom.NomeConsumidor = FECF->Consumidor().Nome();
    FCupom.SetDoctoConsumidor(FECF->Consumidor().Documento());
  }
  SalvarCupom();
}

void TOrvoRFD::CancelaCupom(int32_t COO) {
  if (fs::exists(ArqCupom()) && COO == FCupom.COO) {
    FCupom.SetCancelado('S');
    SalvarCupom();
    FecharCupomPendente();
    return;
  }
  // A coupon already written out: only its own line is flagged.
  const std::string arquivo = Pendente(FDirECFLog, "e14.txt");
  if (!fs::exists(arquivo)) return;
  rtl::TStringList linhas;
  linhas.LoadFromFile(arquivo);
  int ultima = linhas.Count() - 1;
  while (ultima >= 0 && rtl::Trim(linhas[ultima]).empty()) --ultima;
  if (ultima < 0) return;
  std::string linha = linhas[ultima].substr(0, linhas[ultima].find("|$|"));
  if (linha.size() < 77 || ContadorRFD(linha.substr(6, 6)) != COO) {
    foundation::GravarLinhaDeLog(FDirECFLog + "/rfd.log",
                                 rtl::FormatDateTime("dd/mm/yyyy hh:nn:ss", rtl::Now()) +
                                     " - CancelaCupom: COO " + std::to_string(COO) +
                                     " não é o do último cupom registrado; nada marcado",
                                 false);
    return;
  }
  linha[76] = 'S';
  const std::string hash = Hash(linha);
  linhas.SetStrings(ultima, linha + (hash.empty() ? "" : "|$|" + hash));
  std::string texto;
  for (int i = 0; i < linhas.Count(); ++i) texto += linhas[i] + "\r\n";
  rtl::SaveFileBytesAtomically(arquivo, foundation::TextoParaAnsi(texto));
}

void TOrvoRFD::Documento(const std::string& Denominacao) {
  FecharCupomPendente();
  if (static_cast<int64_t>(rtl::Now()) > static_cast<int64_t>(FDiaMov)) VerificaNovoDia();
  const std::string d = rtl::Utf8UpperCase(Denominacao);
  GravarLinhaPendente(Pendente(FDirECFLog, "e16.txt"),
                      LinhaPendenteDocumento(ContadorRFD(FECF->NumCupom()), ContadorRFD(FECF->NumGNF()),
                                             d == "RG" ? ContadorRFD(FECF->NumGRG()) : 0,
                                             d == "CC" ? ContadorRFD(FECF->NumCDC()) : 0,
                                             d == "RZ" ? ContadorRFD(FECF->NumCRZ()) : 0, d, rtl::Now()));
}

void TOrvoRFD::ReducaoZ(const std::string& DadosReducaoZ) {
  FecharCupomPendente();
  Documento("RZ");
  CriarPasta(FDirECFMes);
  rtl::SaveFileBytesAtomically(FArqReducaoZ, DadosReducaoZ + "\r\n");
  rtl::TMemIniFile ini(FArqReducaoZ);
  const int32_t crz = ini.ReadInteger("ECF", "NumCRZ", 0);
  ini.WriteInteger("ECF", "NumCRZ", crz != 0 ? crz + 1 : static_cast<int32_t>(ContadorRFD(FECF->NumCRZ())));
  const int32_t coo = ini.ReadInteger("ECF", "NumCOO", 0);
  ini.WriteInteger("ECF", "NumCOO", coo != 0 ? coo + 1 : static_cast<int32_t>(ContadorRFD(FECF->NumCupom())));
  ini.WriteString("ECF", "DataHoraEmissao", rtl::FormatDateTime("yyyymmddhhnnss", rtl::Now()));
  ini.UpdateFile();
  GerarArquivoRFD();
}

// ---- The day file ----

void TOrvoRFD::GerarArquivoRFD() {
  FecharCupomPendente();
  const char* pendentes[] = {"e14.txt", "e15.txt", "e16.txt", "e21.txt"};
  bool algum = fs::exists(ArqCupom());
  for (const char* p : pendentes) algum = algum || fs::exists(Pendente(FDirECFLog, p));
  const bool temZ = !FArqReducaoZ.empty() && fs::exists(FArqReducaoZ);
  if (!algum && !temZ) return;
  // The printer's number, asked before anything is built: one that is no number of three digits
  // at most is the printer's unreadable answer, and no file is written (a number made up in its
  // place would put the day under another printer). The pending lines stay for the next try.
  const std::string textoNumECF = rtl::Trim(FECF ? FECF->NumECF() : std::string());
  const int64_t numECF = DigitosDaResposta(textoNumECF, "NumECF");
  if (numECF > 999) RespostaIlegivel("NumECF", textoNumECF);
  Normalizar();

  rtl::TMemIniFile z;
  if (temZ) z.SetText(foundation::AnsiParaTexto(rtl::LoadFileBytes(FArqReducaoZ)));
  const std::string rfdid = AchaRFDID(ECF_RFDID);
  const size_t barra = rfdid.find('|');
  const std::string marca = rtl::Trim(rfdid.substr(0, barra));
  const std::string modelo = barra == std::string::npos ? std::string() : rtl::Trim(rfdid.substr(barra + 1));
  const char letra = LetraMemoriaAdicional(ECF_NumSerie);
  const std::string serie = TextoRFD(ECF_NumSerie, 20);
  const std::string crz = ZeroTextoRFD(z.ReadString("ECF", "NumCRZ", "0"), 6);
  const std::string dia = rtl::FormatDateTime("yyyymmdd", FDiaMov);
  const std::string prefixo = PrefixoRFD(ECF_NumSerie, modelo, CONT_NumUsuario, false);
  const std::string marcado = PrefixoRFD(ECF_NumSerie, modelo, CONT_NumUsuario, true);

  std::string rfd;
  auto registro = [&](const std::string& linha) { rfd += linha + "\r\n"; };
  registro("E00" + serie + letra + DigitosRFD(CONT_NumUsuario, 2) + "ECF-IF " + TextoRFD(marca, 20) +
           TextoRFD(modelo, 20) + ZeroTextoRFD(SH_COO, 6) + ZeroTextoRFD(SH_NumeroAplicativo, 2) +
           ZeroTextoRFD(SH_CNPJ, 14) + ZeroTextoRFD(SH_IE, 14) + ZeroTextoRFD(SH_IM, 14) +
           TextoRFD(SH_RazaoSocial, 40) + TextoRFD(SH_NomeAplicativo, 40) + TextoRFD(SH_VersaoAplicativo, 10) +
           TextoRFD(SH_Linha1, 42) + TextoRFD(SH_Linha2, 42));
  registro("E01" + serie + letra + "ECF-IF " + TextoRFD(marca, 20) + TextoRFD(modelo, 20) +
           TextoRFD(FECF ? FECF->NumVersao() : std::string(), 10) +
           (ECF_DataHoraSwBasico > 0 ? rtl::FormatDateTime("yyyymmddhhnnss", ECF_DataHoraSwBasico) : std::string(14, ' ')) +
           DigitosRFD(numECF, 3) + ZeroTextoRFD(CONT_CNPJ, 14) + "ALT" + crz + crz + dia + dia + "01.00.00" +
           TextoRFD(AtoCotepe, 15));
  registro("E02" + serie + letra + TextoRFD(modelo, 20) + ZeroTextoRFD(CONT_CNPJ, 14) + TextoRFD(CONT_IE, 14) +
           TextoRFD(CONT_RazaoSocial, 40) + TextoRFD(CONT_Endereco, 120) +
           rtl::FormatDateTime("yyyymmddhhnnss", CONT_DataHoraCadastro) + DigitosRFD(CONT_CROCadastro, 6) +
           CentavosRFD(z.ReadFloat("Totalizadores", "GrandeTotal", 0), 18) + DigitosRFD(CONT_NumUsuario, 2));
  if (temZ) {
    registro("E12" + prefixo + crz + ZeroTextoRFD(z.ReadString("ECF", "NumCOO", "0"), 6) +
             ZeroTextoRFD(z.ReadString("ECF", "NumCRO", "0"), 6) + dia +
             z.ReadString("ECF", "DataHoraEmissao", rtl::FormatDateTime("yyyymmddhhnnss", rtl::Now())) +
             CentavosRFD(z.ReadFloat("Totalizadores", "VendaBruta", 0), 14) + "N");
    std::vector<std::string> e13;
    auto totalizador = [&](const std::string& codigo, double valor) {
      e13.push_back("E13" + prefixo + crz + codigo + CentavosRFD(valor, 13));
    };
    totalizador("F1     ", z.ReadFloat("OutrasICMS", "TotalSubstituicaoTributaria", 0));
    totalizador("I1     ", z.ReadFloat("OutrasICMS", "TotalIsencao", 0));
    totalizador("N1     ", z.ReadFloat("OutrasICMS", "TotalNaoTributado", 0));
    totalizador("AT     ", z.ReadFloat("Totalizadores", "TotalAcrescimos", 0));
    totalizador("DT     ", z.ReadFloat("Totalizadores", "TotalDescontos", 0));
    totalizador("Can-T  ", z.ReadFloat("Totalizadores", "TotalCancelamentos", 0));
    rtl::TStringList aliquotas;
    z.ReadSectionValues("Aliquotas", aliquotas);
    int posicao = 0;
    for (int i = 0; i < aliquotas.Count(); ++i) {
      const std::string& linha = aliquotas[i];
      const size_t igual = linha.find('=');
      if (igual == std::string::npos) continue;
      ++posicao;
      const std::string codigo = igual >= 2 ? linha.substr(2, igual - 1) : std::string();
      totalizador(DigitosRFD(posicao, 2) + TextoRFD(codigo, 5),
                  foundation::TextoParaFloatOuPadrao(linha.substr(igual + 1), 0));
    }
    totalizador("OPNF   ", z.ReadFloat("Totalizadores", "TotalNaoFiscal", 0));
    std::sort(e13.begin(), e13.end(), [](const std::string& a, const std::string& b) {
      return rtl::Utf8UpperCase(a) < rtl::Utf8UpperCase(b);
    });
    for (const std::string& l : e13) registro(l);
  }
  const char* tipos[] = {"E14", "E15", "E16", "E21"};
  for (size_t p = 0; p < std::size(pendentes); ++p) {
    const std::string arquivo = Pendente(FDirECFLog, pendentes[p]);
    if (!fs::exists(arquivo)) continue;
    rtl::TStringList linhas;
    linhas.LoadFromFile(arquivo);
    for (int i = 0; i < linhas.Count(); ++i) {
      if (rtl::Trim(linhas[i]).empty()) continue;
      bool valida = true;
      const std::string linha = LinhaValida(linhas[i], valida);
      registro(tipos[p] + (valida ? prefixo : marcado) + linha);
    }
  }
  const std::string tmp = FDirECFLog + "/rfd.tmp";
  rtl::SaveFileBytesAtomically(tmp, foundation::TextoParaAnsi(rfd));
  if (OnCalcEAD)
    OnCalcEAD(tmp);
  else
    FEAD.AssinarArquivoComEAD(tmp, false);
  CriarPasta(FDirECFMes);
  rtl::SaveFileBytesAtomically(FArqRFD, rtl::LoadFileBytes(tmp));
  fs::remove(tmp);
  for (const char* p : pendentes) fs::remove(Pendente(FDirECFLog, p));
}

}  // namespace orvo::ecf
