// ecf/escecf/escecf_protocolo.cpp — ESC/ECF frames, replies and error texts.
#include "ecf/escecf/escecf_protocolo.h"

#include <cmath>
#include <map>

#include "ecf/ecf_class.h"
#include "ecf/epson/epson_protocolo.h"
#include "foundation/util_bytes.h"
#include "foundation/util_math.h"

namespace orvo::ecf {

// The Daruma printers' own table of errors, when the Daruma driver is part of the program.
std::string DescricaoErroEspecificoDaruma(int32_t Codigo) __attribute__((weak));

void TOrvoECFEscECFComando::SetCMD(uint8_t AValue) {
  fsCMD = AValue;
  EXT = 0;
  TimeOut = 0;
  fsParams.Clear();
}

void TOrvoECFEscECFComando::AddParamString(const std::string& AString) {
  std::string p = foundation::EscaparBytes(AString);
  while (!p.empty() && static_cast<unsigned char>(p.back()) < 33) p.pop_back();
  fsParams.Add(p);
}

void TOrvoECFEscECFComando::AddParamInteger(int64_t AInteger) { AddParamString(std::to_string(AInteger)); }

void TOrvoECFEscECFComando::AddParamDouble(int32_t Decimais, double AValue) {
  AddParamInteger(foundation::TruncarCorrigido(AValue * std::pow(10.0, Decimais)));
}

void TOrvoECFEscECFComando::AddParamDateTime(char Tipo, rtl::TDateTime AValue, const std::string& FlagHV) {
  const char* formato = Tipo == 'D' ? "ddmmyyyy" : (Tipo == 'H' || Tipo == 'T') ? "hhnnss" : "ddmmyyyyhhnnss";
  AddParamString(rtl::FormatDateTime(formato, AValue) + FlagHV);
}

std::string TOrvoECFEscECFComando::Comando() const {
  if (fsCMD == 255 && EXT == 0) throw EOrvoECFErro("Para comandos 255, EXT deve ser especificado");
  std::string dados;
  for (int i = 0; i < fsParams.Count(); ++i) dados += foundation::DesescaparBytes(fsParams[i]) + "|";
  if (dados.size() > kEscECFMaxDados) dados.resize(kEscECFMaxDados);
  std::string corpo;
  corpo += static_cast<char>(SEQ);
  corpo += static_cast<char>(fsCMD);
  corpo += static_cast<char>(EXT);
  corpo += static_cast<char>(dados.size() & 0xFF);
  corpo += static_cast<char>((dados.size() >> 8) & 0xFF);
  corpo += dados;
  unsigned soma = 0;
  for (unsigned char c : corpo) soma += c;
  return kEscECF_SOH + corpo + static_cast<char>(soma & 0xFF);
}

void TOrvoECFEscECFRET::SetRET(const std::string& AValue) {
  if (AValue.size() < 4) throw EOrvoECFErro("RET deve ter tamanho de 4 bytes");
  if (AValue == fsRET) return;
  fsRET = AValue;
  ECF = static_cast<uint8_t>(AValue[0]);
  Fisco = static_cast<uint8_t>(AValue[1]);
  SPR = static_cast<uint8_t>(AValue[2]);
  Fabricante = static_cast<uint8_t>(AValue[3]);
}

void TOrvoECFEscECFRET::Clear() {
  ECF = Fisco = SPR = Fabricante = 0;
  fsRET.clear();
}

void TOrvoECFEscECFResposta::Clear(bool ClearParams) {
  if (ClearParams) fsParams.Clear();
  fsRET.Clear();
  fsResposta.clear();
  SEQ = 5;
  CMD = EXT = CAT = 0;
  TBR = 0;
  BRS.clear();
  CHK = 0;
}

void TOrvoECFEscECFResposta::SetResposta(const std::string& AValue) {
  Clear(false);
  if (AValue.empty()) return;
  fsResposta = AValue;
  if (AValue.size() == 6 || AValue[0] == kEscECF_DC1 || AValue[0] == kEscECF_NAK) {
    if (AValue.size() < 6)
      throw EOrvoECFSemResposta("Tamanho de Resposta muito curto: " + std::to_string(AValue.size()) + " bytes");
    CAT = static_cast<uint8_t>(AValue[1]);
    fsRET.SetRET(AValue.substr(2, 4));
    return;
  }
  if (AValue.size() < 12)
    throw EOrvoECFSemResposta("Tamanho de Resposta muito curto: " + std::to_string(AValue.size()) + " bytes");
  auto byte = [&](size_t i) { return static_cast<uint8_t>(AValue[i]); };
  SEQ = byte(1);
  CMD = byte(2);
  EXT = byte(3);
  CAT = byte(4);
  fsRET.SetRET(AValue.substr(5, 4));
  TBR = byte(9) | (byte(10) << 8);
  if (AValue.size() < static_cast<size_t>(TBR) + 12)
    throw EOrvoECFSemResposta("Tamanho de Resposta muito curto: " + std::to_string(AValue.size()) + " bytes");
  BRS = AValue.substr(11, static_cast<size_t>(TBR));
  CHK = byte(11 + static_cast<size_t>(TBR));
  unsigned soma = 0;
  for (size_t i = 1; i < 11 + static_cast<size_t>(TBR); ++i) soma += byte(i);
  soma &= 0xFF;
  if (soma != CHK)
    throw EOrvoECFSemResposta("Erro CHK Resposta. Calculado:" + std::to_string(soma) + " Recebido:" +
                              std::to_string(CHK));
  size_t inicio = 0;
  for (;;) {
    const size_t barra = BRS.find('|', inicio);
    if (barra == std::string::npos) {
      if (inicio < BRS.size()) fsParams.Add(BRS.substr(inicio));
      break;
    }
    fsParams.Add(BRS.substr(inicio, barra - inicio));
    inicio = barra + 1;
  }
}

namespace {

struct CategoriaEscECF {
  const char* texto;
  std::map<int, const char*> motivos;
};

const std::map<int, const char*>& MotivosCupom() {
  static const std::map<int, const char*> m = {
      {1, "Comando enviado não pode ser executado, pois existe um Cupom Fiscal aberto."},
      {2, "Comando enviado não pode ser executado, pois existe um Comprovante Não Fiscal aberto."},
      {3, "Comando enviado não pode ser executado, pois existe um Comprovante de Crédito ou Débito aberto."},
      {4, "Comando enviado não pode ser executado, pois existe um Estorno de Comprovante de Crédito ou Débito "
          "aberto."},
      {5, "Comando enviado não pode ser executado, pois existe um Relatório Gerencial aberto."},
      {6, "Comando enviado não pode ser executado, pois o ECF está em repouso."},
      {7, "A quantidade máxima de itens em um Cupom Fiscal foi ultrapassada."},
      {8, "A quantidade de parcelas somente pode ser especificada para os pagamentos que envolvam meios que aceitem "
          "a emissão de CCD."},
      {9, "Limite máximo de pagamentos por documento já foi atingido."},
      {10, "Cancelamento de um Cupom Fiscal somente será permitido após o estorno de todos os CCDs emitidos."},
      {11, "Comando não pode ser executado em documento não pago."},
      {12, "Comando não pode ser executado após desconto ou acréscimo em Subtotal"},
      {13, "Comando de acréscimo/desconto já executado."},
      {14, "Comando de consumidor já executado no clichê"}};
  return m;
}

const std::map<int, CategoriaEscECF>& CategoriasEscECF() {
  static const std::map<int, CategoriaEscECF> tabela = [] {
    const auto& c5 = MotivosCupom();
    std::map<int, CategoriaEscECF> t;
    t[1] = {"Comando Inválido", {{1, "O comando enviado para a impressora não existe no Software Básico"}}};
    t[2] = {"Erro em parâmetro do comando",
            {{1, "Conteúdo de parâmetro inválido no comando."},
             {2, "Falta parâmetro no comando"},
             {3, "Excesso de parâmetros no comando"},
             {4, "COO inicial maior que COO final."},
             {5, "CRZ inicial maior que CRZ final"},
             {6, "Data inicial maior que Data final"}}};
    t[3] = {"Overflow de capacidade", {{1, "Excedeu a capacidade máxima do totalizador."}}};
    t[4] = {"Erro de contexto",
            {{1, "Comando só pode ser executado em intervenção"},
             {2, "Comando não pode ser executado em intervenção"},
             {3, "Comando não pode ser executado localmente"},
             {4, "Comando não pode ser executado remotamente"}}};
    t[5] = {"Erro em Cupom Fiscal", c5};
    CategoriaEscECF c6{"Erro em Comprovante Não Fiscal", {}};
    for (int i = 1; i <= 5; ++i) c6.motivos[i] = c5.at(i);
    c6.motivos[6] = "A quantidade máxima de itens em um Comprovante Não Fiscal foi ultrapassada.";
    c6.motivos[7] = c5.at(8);
    c6.motivos[8] = c5.at(9);
    c6.motivos[9] =
        "Cancelamento de um Comprovante Não Fiscal somente será permitido após o estorno de todos os CCDs emitidos.";
    for (int i = 10; i <= 13; ++i) c6.motivos[i] = c5.at(i + 1);
    t[6] = c6;
    CategoriaEscECF c7{"Erro em Relatório Gerencial ou CCD", {}};
    for (int i = 1; i <= 5; ++i) c7.motivos[i] = c5.at(i);
    c7.motivos[6] = "Não existe CCD para o pagamento especificado.";
    c7.motivos[7] = "CCD especificado já foi impresso.";
    c7.motivos[8] = "CCD especificado já foi re-impresso";
    c7.motivos[9] = "CCD especificado já foi estornado.";
    c7.motivos[10] = "CDD não especificado no estorno não foi impresso";
    c7.motivos[11] = "limite máximo de CCD’s por cupom foi excedido.";
    c7.motivos[12] = "Comando enviado não pode ser executado dentro de CCD";
    c7.motivos[13] = "Documento anterior diferente de Cupom Fiscal e Comprovante Não fiscal.";
    c7.motivos[14] = "Envio de texto genérico para CCD ou Relatório Gerencial já fechado.";
    t[7] = c7;
    t[8] = {"Erro em Redução Z", {{1, "Redução Z pendente ou já realizada na data"}}};
    t[9] = {"Integridade",
            {{1, "Memória Fiscal inicializada em outro ECF"},
             {2, "Memória de Fita Detalhe inicializada em outro de ECF."},
             {3, "Marca do ECF, Tipo ou Modelo incompatível com o gravado na Memória Fiscal."},
             {4, "Número de série da MF diferente do gravado na MFD."},
             {5, "Não foi localizado o número de série na MF."},
             {6, "Não foi localizado na MF o registro do BR."},
             {7, "Não foi localizado na MF o Símbolo da moeda."},
             {8, "Não foram localizados na MF os símbolos de criptografia do GT."},
             {9, "Não foi localizado na MF o CNPJ/ IE ou IM do usuário"},
             {10, "Versão do Software básico inválida."},
             {11, "Memória Fiscal foi desconectada."},
             {12, "MFD foi desconectada"},
             {13, "Erro de gravação na Memória fiscal."},
             {14, "Erro de gravação na MFD"},
             {15, "Erro na recuperação de dados da MF."},
             {16, "Erro na recuperação de dados da MFD"},
             {17, "Checksum inválido no comando recebido pelo ECF."}}};
    t[10] = {"Cheque/CMC-7", {{1, "Documento não inserido"}}};
    t[11] = {"Autenticação", {{1, "Excedida a quantidade permitida."}, {2, "Não permitida na condição"}}};
    t[12] = {"Sem Papel", {}};
    t[13] = {"Relógio",
             {{1, "Qualquer alteração do relógio não permitida."},
              {2, "Entrada ou saída de verão não permitida"},
              {3, "Relógio com data/hora anterior ao último documento gravado na MFD."},
              {4, "Data/hora do relógio inválida"}}};
    t[14] = {"Programação",
             {{1, "Índice de alíquota de ICMS já existente."},
              {2, "Índice de alíquota de ISSQN já existente  "},
              {3, "Índice de ISSQN não permitido."},
              {4, "Índice de Meio de pagamento já existente"},
              {5, "Índice de Não Fiscal já existente."},
              {6, "Índice de relatório gerencial já existente"},
              {7, "Excedida a quantidade máxima"}}};
    t[15] = {"Protocolo",
             {{1, "Caractere de controle inválido no comando recebido pelo ECF."},
              {2, "Checksum inválido no comando recebido pelo ECF"}}};
    t[16] = {"Erro específico do Fabricante", {}};
    return t;
  }();
  return tabela;
}

}  // namespace

std::string DescricaoErroEscECF(uint8_t CAT, const TOrvoECFEscECFRET& RET, TOrvoECFEscECFMarca Marca) {
  std::string categoria, motivo;
  const auto& tabela = CategoriasEscECF();
  const auto c = tabela.find(CAT);
  if (c != tabela.end()) {
    categoria = c->second.texto;
    const auto m = c->second.motivos.find(RET.ECF);
    if (m != c->second.motivos.end()) motivo = m->second;
  }
  if (CAT == 16) {
    if (Marca == TOrvoECFEscECFMarca::Epson) {
      DescricaoErroEpson(RET.SPR, RET.ECF, motivo);
    } else if (Marca == TOrvoECFEscECFMarca::Daruma) {
      motivo = DescricaoErroEspecificoDaruma ? DescricaoErroEspecificoDaruma(RET.ECF) : "Erro não catalogado!";
    }
  }
  std::string texto = "Categoria: " + std::to_string(CAT) + "-" + categoria + "\r\nMotivo: " + std::to_string(RET.ECF);
  if (!motivo.empty()) texto += "-" + motivo;
  return texto;
}

}  // namespace orvo::ecf
